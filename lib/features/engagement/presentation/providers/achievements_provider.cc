/*
 * Fetches the achievements through the engagement service and parses them into records, keeping
 * the service's order.
 */
#include "features/engagement/presentation/providers/achievements_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<std::vector<Achievement>> fetchAchievements(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto items = co_await service->getAchievements();
  std::vector<Achievement> achievements;
  achievements.reserve(items.size());
  // An exception from a single item fails the whole fetch; no partial list is returned.
  for (const auto& item : items) achievements.push_back(Achievement::fromJson(item));
  co_return achievements;
}

}  // namespace hub::engagement
