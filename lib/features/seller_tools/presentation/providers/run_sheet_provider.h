#pragma once
// The seller's run sheet of one day ("yyyy-MM-dd", runSheetDay): fetched when
// the run sheet first watches that day, dropped when it shows another, so
// the answer for a day no longer shown never reaches the page; fetched again
// on invalidate (the retry).

#include <string>
#include <vector>

#include "features/seller_tools/data/run_sheet_stop.h"
#include "platform/state/future_provider.h"

namespace hub::seller_tools {

engine::Task<std::vector<RunSheetStop>> fetchRunSheet(platform::Ref ref, std::string day);

inline const auto runSheetProvider =
    platform::FutureProvider<std::vector<RunSheetStop>>::family<std::string>(fetchRunSheet, true);

}  // namespace hub::seller_tools
