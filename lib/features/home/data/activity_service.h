#pragma once
// ActivityService: the "/activities/…" endpoints of the user's activity. It
// decodes the entries and catches nothing; the notifier decides what a
// failure shows.

#include <memory>
#include <optional>
#include <vector>

#include "core/network/api_client.h"
#include "features/home/data/activity_item.h"
#include "platform/state/provider.h"

namespace hub::home {

// One answer of the activity endpoints: its entries and, from the full list,
// the size the server reports.
struct ActivityPage {
  std::vector<ActivityItem> items;
  std::optional<int> total;
};

class ActivityService {
 public:
  explicit ActivityService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/activities/recent" with "limit". GET "/activities/all" with "page"
  // and "page_size". Both: none when the answer is a success other than 200;
  // a missing or null "items" is no entries, one that is no list or an entry
  // that cannot be read raises.
  engine::Task<std::optional<ActivityPage>> recent(int limit);
  engine::Task<std::optional<ActivityPage>> all(int page, int pageSize);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<ActivityService> createActivityService(platform::Ref ref);

inline const auto activityServiceProvider =
    platform::Provider<std::shared_ptr<ActivityService>>(createActivityService, "activityServiceProvider");

}  // namespace hub::home
