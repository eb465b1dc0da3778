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

#include "engine/async/task.h"
#include "features/home/services/recent_activity_state.h"
#include "platform/state/notifier_provider.h"

namespace hub::home {

inline constexpr int kActivityPageSize = 20;
inline constexpr int kRecentActivityLimit = 10;

class RecentActivityNotifier : public platform::Notifier<RecentActivityState> {
 public:
  RecentActivityState build() override { return {}; }

  // GET "/activities/recent" (limit 10); never fails.
  engine::Task<void> loadRecentActivity();
  // GET "/activities/all" (page, page_size 20): page 1 replaces the list, a
  // later page is appended; never fails.
  engine::Task<void> loadAllActivity(int page);
  // Back to the empty state (signing out).
  void clear();

 private:
  // A new load: its spinner (the list's, or "Load more"'s when `more`) on,
  // the last failure gone; returns its generation.
  std::uint64_t startLoad(bool more);
  // A load that failed: both spinners off, its failure's text shown.
  void showFailure(std::exception_ptr error);

  std::uint64_t generation_ = 0;
};

inline const auto recentActivityProvider = platform::NotifierProvider<RecentActivityNotifier>(
    [] { return std::make_unique<RecentActivityNotifier>(); }, "recentActivityProvider");

}  // namespace hub::home
