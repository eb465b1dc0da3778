/*
 * Writes a product's own columns into a JSON row and lets writeSyncColumns add the shared ones. A
 * missing description or farm id stays in the row as null.
 */
#include "features/marketplace/data/local_product.h"

#include "core/offline/row_values.h"

namespace hub::offline {

nlohmann::json LocalProduct::toJson() const {
  nlohmann::json row = {
      {"name", name},
      {"description", orNull(description)},
      {"price_per_unit", pricePerUnit},
      {"quantity_available", quantityAvailable},
      {"unit", unit},
      {"min_order_quantity", minOrderQuantity},
      {"farm_id", orNull(farmId)},
      {"status", status},
  };
  writeSyncColumns(row, id, syncStatus);
  return row;
}

}  // namespace hub::offline
