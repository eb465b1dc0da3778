/*
 * Two separate fetches with no shared state, each making one request and parsing its answer.
 * Neither catches anything, so a failure becomes that provider's own and leaves the other alone.
 */
#include "features/engagement/presentation/providers/today_providers.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<FarmerToday> fetchFarmerToday(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto answer = co_await service->getFarmerToday();
  co_return FarmerToday::fromJson(answer);
}

engine::Task<CustomerToday> fetchCustomerToday(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto answer = co_await service->getCustomerToday();
  co_return CustomerToday::fromJson(answer);
}

}  // namespace hub::engagement
