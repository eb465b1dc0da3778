/*
 * Turns the service's feed items into records one for one, in the order received. Nothing is
 * caught, so one item that fails to parse fails the whole fetch.
 */
#include "features/engagement/presentation/providers/posts_feed_provider.h"

#include "features/engagement/data/engagement_service.h"

namespace hub::engagement {

engine::Task<std::vector<FarmPost>> fetchPostsFeed(platform::Ref ref) {
  auto service = ref.read(engagementServiceProvider);
  auto items = co_await service->getPostsFeed();
  std::vector<FarmPost> records;
  records.reserve(items.size());
  for (const auto& item : items) records.push_back(FarmPost::fromJson(item));
  co_return records;
}

}  // namespace hub::engagement
