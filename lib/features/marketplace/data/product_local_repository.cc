/*
 * Maps offline products between LocalProduct and rows of the local table. createProduct fills a
 * product and passes it to the base's createLocal; toDbMap and fromDbMap are the overrides that
 * translate a product to its row and back, so a new column must be added to both sides and to the
 * table's definition.
 */
#include "features/marketplace/data/product_local_repository.h"

namespace hub::offline {

engine::Task<LocalProduct> ProductLocalRepository::createProduct(std::string name,
                                                                 std::optional<std::string> description,
                                                                 DecimalAmount pricePerUnit, double quantityAvailable,
                                                                 std::string unit, double minOrderQuantity,
                                                                 std::optional<std::int64_t> farmId) const {
  LocalProduct product;
  product.name = std::move(name);
  product.description = std::move(description);
  product.pricePerUnit = pricePerUnit;
  product.quantityAvailable = quantityAvailable;
  product.unit = std::move(unit);
  product.minOrderQuantity = minOrderQuantity;
  product.farmId = farmId;
  // One reading of the clock serves both, so a new product's two times are equal.
  product.createdAt = product.updatedAt = DateTime::now();
  auto creating = createLocal(std::move(product));
  co_return co_await creating;
}

Row ProductLocalRepository::toDbMap(const LocalProduct& product, const std::string& id, SyncStatus status) const {
  Row row = product.toJson();
  // Written after toJson, so the id and status passed in replace any the product carried.
  row["id"] = id;
  row["sync_status"] = syncStatusText(status);
  return row;
}

LocalProduct ProductLocalRepository::fromDbMap(const Row& row) const {
  LocalProduct product;
  product.readSyncColumns(row);
  // The require readers match the NOT NULL columns, the optional ones those that may be null.
  product.name = requireText(row, "name");
  product.description = optionalText(row, "description");
  product.pricePerUnit = requireAmount(row, "price_per_unit");
  product.quantityAvailable = requireReal(row, "quantity_available");
  product.unit = requireText(row, "unit");
  product.minOrderQuantity = requireReal(row, "min_order_quantity");
  product.farmId = optionalInt(row, "farm_id");
  // A row without a status reads as a draft.
  product.status = textOr(row, "status", "draft");
  return product;
}

}  // namespace hub::offline
