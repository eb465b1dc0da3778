#pragma once
// One post of the farm updates feed (GET "/engagement/posts") and what a
// farmer publishes for 24 hours.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct FarmPost {
  std::string farmerName;                        // "Farmer" when missing
  std::string message;                           // empty when missing (then not shown)
  std::optional<std::string> quantityAvailable;  // as received, when present

  static FarmPost fromJson(const nlohmann::json& json);
  bool operator==(const FarmPost&) const = default;
};

// "message", "quantity_available" (only when given), "hours_valid" 24.
struct NewPost {
  std::string message;
  std::optional<double> quantityAvailable;

  nlohmann::ordered_json toJson() const;
};

}  // namespace hub::engagement
