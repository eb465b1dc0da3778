#include "features/farms/data/farmer_reputation_service.h"

#include "core/network/api_client_provider.h"

namespace hub::farms {

engine::Task<nlohmann::json> FarmerReputationService::getReputation() {
  auto api = api_;
  auto request = api->get("/farmers/reputation");
  ApiResponse answer = co_await request;
  co_return std::move(answer.data);
}

std::shared_ptr<FarmerReputationService> createFarmerReputationService(platform::Ref ref) {
  return std::make_shared<FarmerReputationService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farms
