/*
 * Fetches the reputation through the API client and decodes it, keeping a null answer apart from a
 * record whose scores are all zero.
 */
#include "features/farms/data/farmer_reputation_service.h"

#include "core/network/api_client_provider.h"

namespace hub::farms {

engine::Task<std::optional<FarmerReputation>> FarmerReputationService::getReputation() {
  // The coroutine's own copy keeps the client alive until the answer arrives, even if the service
  // is released meanwhile.
  auto api = api_;
  auto request = api->get("/farmers/reputation");
  ApiResponse answer = co_await request;
  if (answer.data.is_null()) co_return std::nullopt;
  co_return FarmerReputation::fromJson(answer.data);
}

std::shared_ptr<FarmerReputationService> createFarmerReputationService(platform::Ref ref) {
  return std::make_shared<FarmerReputationService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farms
