/*
 * Adapts the activity service to the list holder: each source watches the service and hands over a
 * loader that turns an answer into a page of rows. The recent source ignores the page number,
 * while the full one passes it on and works out whether more remain.
 */
#include "features/home/presentation/providers/recent_activity_provider.h"

#include "features/home/data/activity_service.h"

namespace hub::home {

namespace {

using Page = platform::ListPage<ActivityItem>;

engine::Task<Page> recentOf(std::shared_ptr<ActivityService> service) {
  auto request = service->recent(kRecentActivityLimit);
  auto answer = co_await request;
  Page shown;
  if (answer) shown.rows = std::move(answer->items);
  co_return shown;
}

// Pages count from 1. With 20 a page, a full page 2 gives before = 20 and held = 40, so a total of
// 45 leaves more to load. A missing total becomes held, which makes hasMore false.
engine::Task<Page> pageOf(std::shared_ptr<ActivityService> service, int page) {
  auto request = service->all(page, kActivityPageSize);
  auto answer = co_await request;
  Page shown;
  if (!answer) co_return shown;
  const std::int64_t before = std::int64_t(page - 1) * kActivityPageSize;
  const std::int64_t held = before + static_cast<std::int64_t>(answer->items.size());
  shown.total = answer->total ? std::int64_t(*answer->total) : held;
  shown.hasMore = held < *shown.total;
  // Moved last, because held needs the item count first.
  shown.rows = std::move(answer->items);
  co_return shown;
}

}  // namespace

platform::ListSource<ActivityItem, ActivityQuery> recentActivitySource(platform::Ref ref) {
  auto service = ref.watch(activityServiceProvider);
  platform::ListSource<ActivityItem, ActivityQuery> source;
  source.server = [service](ActivityQuery, int) { return recentOf(service); };
  return source;
}

platform::ListSource<ActivityItem, ActivityQuery> allActivitySource(platform::Ref ref) {
  auto service = ref.watch(activityServiceProvider);
  platform::ListSource<ActivityItem, ActivityQuery> source;
  source.server = [service](ActivityQuery, int page) { return pageOf(service, page); };
  return source;
}

}  // namespace hub::home
