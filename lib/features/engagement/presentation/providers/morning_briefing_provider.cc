/*
 * The farm id goes straight to the service, and nothing is caught here, so a failed request or
 * parse reaches whoever awaits the task.
 */
#include "features/engagement/presentation/providers/morning_briefing_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<MorningBriefing> fetchMorningBriefing(platform::Ref ref, std::int64_t farmId) {
  auto service = ref.read(engagementServiceProvider);
  auto answer = co_await service->getBriefing(farmId);
  co_return MorningBriefing::fromJson(answer);
}

}  // namespace hub::engagement
