#pragma once
// MarketplaceService: the marketplace endpoints. It hands back the decoded
// answers and catches nothing; screens decide what a failure shows.

#include <memory>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "platform/state/provider.h"

namespace hub::marketplace {

class MarketplaceService {
 public:
  explicit MarketplaceService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/marketplace/products/draft-from-log" with the draft (`log_id` and
  // whatever of `name`, `quantity`, `price_per_unit` was typed): the answer.
  engine::Task<nlohmann::json> createDraftFromLog(nlohmann::json draft);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<MarketplaceService> createMarketplaceService(platform::Ref ref);

inline const auto marketplaceServiceProvider =
    platform::Provider<std::shared_ptr<MarketplaceService>>(createMarketplaceService, "marketplaceServiceProvider");

}  // namespace hub::marketplace
