#pragma once
// One farm's general logs as its list shows them: the server's list, the
// newest load's answer only; a failed reload keeps the logs shown, and a sync
// pass that changed the farm logs reloads it.

#include <cstdint>

#include "features/farm_detail/data/farm_log.h"
#include "platform/state/list_notifier.h"

namespace hub::farm_detail {

using FarmLogList = platform::ListNotifier<FarmLog, std::int64_t>;

platform::ListSource<FarmLog, std::int64_t> farmLogsSource(platform::Ref ref);

// By farm id.
inline const auto farmLogsListProvider = platform::NotifierProvider<FarmLogList>::family<std::int64_t>(
    [](const std::int64_t& farmId) { return std::make_unique<FarmLogList>(farmLogsSource, farmId); }, true);

}  // namespace hub::farm_detail
