#pragma once
// The pickup points the back end offers at checkout for one seller's lines
// ("/marketplace/checkout/pickup-options").

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::marketplace {

struct PickupLocation {
  std::optional<std::int64_t> id;             // none: the point cannot be chosen
  std::optional<std::string> label, address;  // as sent
};

struct PickupOptions {
  std::vector<PickupLocation> locations;  // points that serve every line of the seller
  std::optional<std::string> message;     // the back end's note on the options

  // Every object of `locations` (anything else is passed over) and the note.
  static PickupOptions fromJson(const nlohmann::json& answer);
  // The point of that id, when it is one of them.
  const PickupLocation* location(std::int64_t id) const;
};

}  // namespace hub::marketplace
