#pragma once
// One farm's tasks as the tasks screen pages through them: a numbered page of
// the server's list for the chosen filter at a time, the newest asked page's
// answer only.

#include <cstdint>
#include <string>

#include "features/farm_detail/data/farm_task.h"
#include "platform/state/list_notifier.h"

namespace hub::farm_detail {

inline constexpr int kFarmTaskPageSize = 100;

struct FarmTaskQuery {
  std::string filter = "pending";  // "pending", "completed" or "all" (no status asked)
  bool operator==(const FarmTaskQuery&) const = default;
};

using FarmTaskList = platform::ListNotifier<FarmTask, FarmTaskQuery>;

// A page has more behind it when the total says so, or, without a total,
// when it came full.
platform::ListSource<FarmTask, FarmTaskQuery> farmTasksSource(platform::Ref ref, std::int64_t farmId);

// By farm id.
inline const auto farmTasksListProvider = platform::NotifierProvider<FarmTaskList>::family<std::int64_t>(
    [](const std::int64_t& farmId) {
      return std::make_unique<FarmTaskList>([farmId](platform::Ref ref) { return farmTasksSource(ref, farmId); });
    },
    true);

}  // namespace hub::farm_detail
