#pragma once
// The kilograms left in one feed lot of a farm (its analytics'
// "remaining_kg"), for the feed usage form: fetched when the form first
// watches that lot, dropped when it watches another, so the figure shown is
// always the lot picked last. None when the analytics carry no figure or
// cannot be read.

#include <cstdint>
#include <optional>

#include "platform/state/future_provider.h"

namespace hub::feed_records {

struct FeedLotKey {
  std::int64_t farmId = 0;
  std::int64_t lotId = 0;
  bool operator==(const FeedLotKey&) const = default;
};

engine::Task<std::optional<double>> fetchFeedLotRemaining(platform::Ref ref, FeedLotKey key);

inline const auto feedLotRemainingProvider =
    platform::FutureProvider<std::optional<double>>::family<FeedLotKey>(fetchFeedLotRemaining, true);

}  // namespace hub::feed_records
