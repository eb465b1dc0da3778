#include "features/home/presentation/providers/recent_activity_provider.h"

#include "features/home/data/activity_service.h"

namespace hub::home {
const std::vector<ActivityItem>& RecentActivityState::items() const {
  static const std::vector<ActivityItem> none;
  return activities.value() ? *activities.value() : none;
}

std::uint64_t RecentActivityNotifier::startLoad(bool more) {
  const std::uint64_t mine = ++generation_;
  RecentActivityState loading = state();
  loading.activities = RecentActivityState::Activities::data(loading.items());
  if (!more) loading.activities = loading.activities.asReloading();
  loading.isLoadingMore = more;
  setState(std::move(loading));
  return mine;
}

void RecentActivityNotifier::showFailure(std::exception_ptr error) {
  RecentActivityState failed = state();
  failed.activities = failed.activities.withError(std::move(error));
  failed.isLoadingMore = false;
  setState(std::move(failed));
}

engine::Task<void> RecentActivityNotifier::loadRecentActivity() {
  const std::uint64_t mine = startLoad(false);
  auto service = ref().read(activityServiceProvider);
  try {
    auto request = service->recent(kRecentActivityLimit);
    auto answer = co_await request;
    if (mine != generation_) co_return;
    RecentActivityState next = state();
    if (answer) {
      next.activities = RecentActivityState::Activities::data(std::move(answer->items));
      next.page = 0;
    } else {
      next.activities = RecentActivityState::Activities::data(next.items());
    }
    setState(std::move(next));
  } catch (...) {
    if (mine != generation_) co_return;
    showFailure(std::current_exception());
  }
}

engine::Task<void> RecentActivityNotifier::loadAllActivity(int page) {
  const std::uint64_t mine = startLoad(page != 1);
  auto service = ref().read(activityServiceProvider);
  try {
    auto request = service->all(page, kActivityPageSize);
    auto answer = co_await request;
    if (mine != generation_) co_return;
    RecentActivityState next = state();
    next.isLoadingMore = false;
    std::vector<ActivityItem> items = next.items();
    if (answer) {
      next.total = answer->total.value_or(static_cast<int>(answer->items.size()));
      if (page == 1) items.clear();
      for (auto& item : answer->items) items.push_back(std::move(item));
      next.page = page;
    }
    next.activities = RecentActivityState::Activities::data(std::move(items));
    setState(std::move(next));
  } catch (...) {
    if (mine != generation_) co_return;
    showFailure(std::current_exception());
  }
}

}  // namespace hub::home
