/*
 * Fetches the challenges through the engagement service and parses them one by one, in the order
 * received.
 */
#include "features/engagement/presentation/providers/challenges_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<std::vector<Challenge>> fetchChallenges(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto items = co_await service->getChallenges();
  std::vector<Challenge> records;
  records.reserve(items.size());
  // An empty answer gives an empty list, not an error.
  for (const auto& item : items) records.push_back(Challenge::fromJson(item));
  co_return records;
}

}  // namespace hub::engagement
