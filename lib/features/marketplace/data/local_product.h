#pragma once
// LocalProduct: a marketplace product kept on the device until the push
// uploads it, one field per column of `products`.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/offline/local_sync_fields.h"

namespace hub::offline {

struct LocalProduct : LocalSyncFields {
  std::string name;
  std::optional<std::string> description;
  double pricePerUnit = 0;
  double quantityAvailable = 0;
  std::string unit;
  double minOrderQuantity = 0;
  // The server id of the seller's farm.
  std::optional<std::int64_t> farmId;
  std::string status = "draft";

  // The row's keys with this product's values ("id" the local id).
  nlohmann::json toJson() const;
};

}  // namespace hub::offline
