#pragma once
// RecentActivityState: what the dashboard's recent activity and the full
// activity list show, replaced as a whole on every change.

#include <optional>
#include <string>
#include <vector>

#include "features/home/data/activity_item.h"

namespace hub::home {

struct RecentActivityState {
  bool isLoading = false;      // the recent list or the first page is loading
  bool isLoadingMore = false;  // a later page of the full list is loading
  std::vector<ActivityItem> activities;
  std::optional<std::string> error;
  int total = 0;  // the full list's size as the server reports it
  int page = 0;   // the last page of the full list held (0: none)

  // The list offers more while it holds fewer than `total`.
  bool hasMore() const { return static_cast<int>(activities.size()) < total; }
  bool anyLoading() const { return isLoading || isLoadingMore; }

  bool operator==(const RecentActivityState&) const = default;
};

}  // namespace hub::home
