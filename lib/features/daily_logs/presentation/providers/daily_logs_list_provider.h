#pragma once
// The daily records of one farm as their list shows them: numbered pages of
// 24 for the recording group chosen (none: every record; 0: whole-farm
// records); the page shown is the one asked for last. A sync pass that sent
// logs from this device or fetched the server's reloads it.

#include <cstdint>
#include <optional>

#include "features/daily_logs/data/daily_log_entry.h"
#include "platform/state/list_notifier.h"

namespace hub::daily_logs {

struct DailyLogListQuery {
  std::int64_t farmId = 0;
  std::optional<std::int64_t> group;
};

using DailyLogList = platform::ListNotifier<DailyLogEntry, DailyLogListQuery>;

platform::ListSource<DailyLogEntry, DailyLogListQuery> dailyLogListSource(platform::Ref ref);

// By farm id.
inline const auto dailyLogListProvider = platform::NotifierProvider<DailyLogList>::family<std::int64_t>(
    [](const std::int64_t& farmId) {
      return std::make_unique<DailyLogList>(dailyLogListSource, DailyLogListQuery{.farmId = farmId});
    },
    true);

}  // namespace hub::daily_logs
