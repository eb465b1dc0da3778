/*
 * Flattens a product into one JSON object keyed by column name, with the sync status as text and
 * the times passed through toMillis.
 */
#include "core/offline/local_product.h"

#include "core/offline/row_values.h"

namespace hub::offline {

nlohmann::json LocalProduct::toJson() const {
  // The id and sync status go out as held, and an empty optional still gets its key.
  return {
      {"id", id},
      {"server_id", orNull(serverId)},
      {"name", name},
      {"description", orNull(description)},
      {"price_per_unit", pricePerUnit},
      {"quantity_available", quantityAvailable},
      {"unit", unit},
      {"min_order_quantity", minOrderQuantity},
      {"farm_id", orNull(farmId)},
      {"status", status},
      {"sync_status", syncStatusText(syncStatus)},
      {"local_version", localVersion},
      {"server_version", orNull(serverVersion)},
      {"created_at", toMillis(createdAt)},
      {"updated_at", toMillis(updatedAt)},
      {"deleted_at", toMillis(deletedAt)},
  };
}

}  // namespace hub::offline
