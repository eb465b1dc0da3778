/*
 * Fetches the two buyer aids, each with one service call whose answer is parsed into a single
 * record.
 */
#include "features/engagement/presentation/providers/buyer_aids_providers.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<SavingsSummary> fetchSavingsSummary(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto answer = co_await service->getSavingsSummary();
  // Exceptions from the call or the parsing aren't caught, so they reach whoever awaits the task.
  co_return SavingsSummary::fromJson(answer);
}

engine::Task<DeliveryPattern> fetchDeliveryPattern(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto answer = co_await service->getDeliveryPlanner();
  co_return DeliveryPattern::fromJson(answer);
}

}  // namespace hub::engagement
