#pragma once
// The listing forms' choice of pickup locations (ProductPickupLocationsSelector)
// and the seller's own list of them (FarmerPickupLocationsManager).
//
// The selector loads the seller's active locations once and reports every
// change through its callbacks; the choice lives in the form. Without any
// active location it offers the farm's address instead (the farm-default
// tile), which the back end turns into the seller's first location.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/component.h"

namespace hub::seller_tools {

struct ProductPickupLocationsSelectorProps {
  std::vector<std::int64_t> chosenIds;
  std::function<void(std::vector<std::int64_t>)> onChanged;
  std::vector<nlohmann::json> farms;
  std::optional<std::int64_t> chosenFarmId;
  bool farmDefault = true;
  std::function<void(bool)> onFarmDefaultChanged;
  // The create form starts with every active location chosen; an edited
  // listing keeps exactly the locations it has.
  bool preselectAll = true;
  // False once the choice can no longer change (the listing was created).
  bool enabled = true;
};

class ProductPickupLocationsSelector final : public engine::StatefulComponent {
 public:
  explicit ProductPickupLocationsSelector(ProductPickupLocationsSelectorProps p) : props(std::move(p)) {}
  ProductPickupLocationsSelectorProps props;
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The seller's pickup locations: listed as the back end holds them, added
// from three fields and deleted one by one; every change reloads the list.
class FarmerPickupLocationsManager final : public engine::StatefulComponent {
 public:
  std::unique_ptr<engine::StateBase> createState() const override;
};

// The body of a new location: label and address trimmed, instructions only
// when they are not blank; none when the label or the address is blank.
std::optional<nlohmann::json> pickupLocationBody(const std::string& label, const std::string& address,
                                                 const std::string& instructions);

// The farm whose address the tile offers: the chosen one, else the only one.
const nlohmann::json* farmForDefault(const std::vector<nlohmann::json>& farms, std::optional<std::int64_t> chosen);
// The locations a listing may use: "is_active" anything but false.
std::vector<nlohmann::json> activePickupLocations(const std::vector<nlohmann::json>& locations);

}  // namespace hub::seller_tools
