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

#include "engine/ui/component.h"
#include "features/seller_tools/data/listing_farm.h"

namespace hub::seller_tools {

struct ProductPickupLocationsSelectorProps {
  std::vector<std::int64_t> chosenIds;
  std::function<void(std::vector<std::int64_t>)> onChanged;
  std::vector<ListingFarm> farms;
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

}  // namespace hub::seller_tools
