#pragma once
// The farm updates feed: fetched when a page first watches them, dropped when none does
// (the next visit fetches again), fetched again on invalidate while the list
// on screen stays.

#include <vector>

#include "features/engagement/data/farm_post.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<std::vector<FarmPost>> fetchPostsFeed(platform::Ref ref);

inline const auto postsFeedProvider =
    platform::FutureProvider<std::vector<FarmPost>>::autoDispose(fetchPostsFeed, "postsFeedProvider");

}  // namespace hub::engagement
