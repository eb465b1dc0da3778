#include "features/engagement/presentation/providers/today_providers.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<nlohmann::json> fetchFarmerToday(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  co_return co_await service->getFarmerToday();
}

engine::Task<nlohmann::json> fetchCustomerToday(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  co_return co_await service->getCustomerToday();
}

}  // namespace hub::engagement
