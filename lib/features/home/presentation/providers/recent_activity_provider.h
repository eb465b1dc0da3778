#pragma once
// The user's activity as two lists on the list holder: the dashboard's recent
// entries, and the full list ("/profile/activities") paged by "Load more".
// Each lives as long as the application; the newest load of each is the one
// shown, so an answer a refresh superseded (a slower "Load more" page) is
// dropped rather than appended.

#include "features/home/data/activity_item.h"
#include "platform/state/list_notifier.h"

namespace hub::home {

inline constexpr int kActivityPageSize = 20;
inline constexpr int kRecentActivityLimit = 10;

// Neither list is filtered.
struct ActivityQuery {
  bool operator==(const ActivityQuery&) const = default;
};

using ActivityList = platform::ListNotifier<ActivityItem, ActivityQuery>;

// kRecentActivityLimit entries, one page. An answer the service gives none
// for (a success other than 200) shows no entries.
platform::ListSource<ActivityItem, ActivityQuery> recentActivitySource(platform::Ref ref);
// kActivityPageSize entries a page, while the entries held are fewer than the
// server's total (without one, the list ends with the page).
platform::ListSource<ActivityItem, ActivityQuery> allActivitySource(platform::Ref ref);

inline const auto recentActivityProvider = platform::NotifierProvider<ActivityList>(
    [] { return std::make_unique<ActivityList>(recentActivitySource); }, "recentActivityProvider");
inline const auto allActivityProvider = platform::NotifierProvider<ActivityList>(
    [] { return std::make_unique<ActivityList>(allActivitySource); }, "allActivityProvider");

}  // namespace hub::home
