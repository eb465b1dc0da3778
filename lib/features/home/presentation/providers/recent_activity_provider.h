#pragma once
// RecentActivityNotifier: loads the user's recent activities (the dashboard)
// and pages of the full list ("/profile/activities"); both screens show the
// one state it publishes. It lives as long as the application.
//
// One load is current at a time: each load takes a new generation, and the
// answer of a load that a later one superseded (a refresh while "Load more"
// runs, the dashboard's load while the full list pages) is dropped, so an old
// answer never overwrites or appends to a newer list.

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/async/task.h"
#include "features/home/data/activity_item.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_provider.h"

namespace hub::home {

inline constexpr int kActivityPageSize = 20;
inline constexpr int kRecentActivityLimit = 10;

// What the dashboard's recent activity and the full activity list show,
// replaced as a whole on every change.
struct RecentActivityState {
  using Activities = platform::AsyncValue<std::vector<ActivityItem>>;

  // The recent list or the full list's pages held. Loading while the recent
  // list or the first page loads; a failed load keeps what was held.
  Activities activities = Activities::data({});
  bool isLoadingMore = false;  // a later page of the full list is loading
  int total = 0;               // the full list's size as the server reports it
  int page = 0;                // the last page of the full list held (0: none)

  // What is held, loaded or not.
  const std::vector<ActivityItem>& items() const;
  // The list offers more while it holds fewer than `total`.
  bool hasMore() const { return static_cast<int>(items().size()) < total; }
  bool anyLoading() const { return activities.isLoading() || isLoadingMore; }

  bool operator==(const RecentActivityState&) const = default;
};

class RecentActivityNotifier : public platform::Notifier<RecentActivityState> {
 public:
  RecentActivityState build() override { return {}; }

  // The recent list (kRecentActivityLimit entries); never fails.
  engine::Task<void> loadRecentActivity();
  // A page of the full list (kActivityPageSize a page): page 1 replaces the
  // list, a later page is appended; never fails.
  engine::Task<void> loadAllActivity(int page);

 private:
  // A new load: its spinner (the list's, or "Load more"'s when `more`) on,
  // the last failure gone; returns its generation.
  std::uint64_t startLoad(bool more);
  // A load that failed: both spinners off, its failure shown.
  void showFailure(std::exception_ptr error);

  std::uint64_t generation_ = 0;
};

inline const auto recentActivityProvider = platform::NotifierProvider<RecentActivityNotifier>(
    [] { return std::make_unique<RecentActivityNotifier>(); }, "recentActivityProvider");

}  // namespace hub::home
