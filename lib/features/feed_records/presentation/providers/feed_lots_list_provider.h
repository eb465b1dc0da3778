#pragma once
// One farm's feed lots as their list shows them: numbered pages of 30; the
// page shown is the one asked for last. A page may have a next one when the
// answer's total says so or, without a total, when it came full.

#include <cstdint>

#include "features/feed_records/data/feed_lot.h"
#include "platform/state/list_notifier.h"

namespace hub::feed_records {

inline constexpr int kFeedLotsPerPage = 30;

using FeedLotList = platform::ListNotifier<FeedLot, std::int64_t>;

platform::ListSource<FeedLot, std::int64_t> feedLotListSource(platform::Ref ref);

// By farm id.
inline const auto feedLotListProvider = platform::NotifierProvider<FeedLotList>::family<std::int64_t>(
    [](const std::int64_t& farmId) { return std::make_unique<FeedLotList>(feedLotListSource, farmId); }, true);

}  // namespace hub::feed_records
