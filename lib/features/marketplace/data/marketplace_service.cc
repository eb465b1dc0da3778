#include "features/marketplace/data/marketplace_service.h"

#include "core/network/api_client_provider.h"

namespace hub::marketplace {

engine::Task<nlohmann::json> MarketplaceService::createDraftFromLog(nlohmann::json draft) {
  auto api = api_;
  auto posting = api->post("/marketplace/products/draft-from-log", std::move(draft));
  co_return (co_await posting).data;
}

std::shared_ptr<MarketplaceService> createMarketplaceService(platform::Ref ref) {
  return std::make_shared<MarketplaceService>(ref.watch(apiClientProvider));
}

}  // namespace hub::marketplace
