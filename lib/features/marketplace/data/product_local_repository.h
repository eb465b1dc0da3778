#pragma once
// ProductLocalRepository: marketplace products created while offline, in
// `products`, until the push uploads them.

#include <optional>
#include <string>

#include "core/offline/base_local_repository.h"
#include "features/marketplace/data/local_product.h"

namespace hub::offline {

class ProductLocalRepository : public BaseLocalRepository<LocalProduct> {
 public:
  ProductLocalRepository() : BaseLocalRepository("products") {}

  // A new pending product in status "draft".
  engine::Task<LocalProduct> createProduct(std::string name, std::optional<std::string> description,
                                           double pricePerUnit, double quantityAvailable, std::string unit,
                                           double minOrderQuantity, std::optional<std::int64_t> farmId = {}) const;

  Row toDbMap(const LocalProduct& product, const std::string& id, SyncStatus status) const override;
  LocalProduct fromDbMap(const Row& row) const override;
};

}  // namespace hub::offline
