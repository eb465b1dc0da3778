#pragma once
// The community challenges with the user's progress: fetched when a page first watches them, dropped when none does
// (the next visit fetches again), fetched again on invalidate while the list
// on screen stays.

#include <vector>

#include "features/engagement/data/reward_records.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<std::vector<Challenge>> fetchChallenges(platform::Ref ref);

inline const auto challengesProvider =
    platform::FutureProvider<std::vector<Challenge>>::autoDispose(fetchChallenges, "challengesProvider");

}  // namespace hub::engagement
