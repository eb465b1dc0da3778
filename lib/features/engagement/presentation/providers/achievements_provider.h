#pragma once
// The user's achievements: fetched when first watched, dropped when no page
// watches them (the next visit fetches again), fetched again on invalidate.

#include <vector>

#include "features/engagement/data/achievement.h"
#include "platform/state/future_provider.h"

namespace hub::engagement {

engine::Task<std::vector<Achievement>> fetchAchievements(platform::Ref ref);

inline const auto achievementsProvider =
    platform::FutureProvider<std::vector<Achievement>>::autoDispose(fetchAchievements, "achievementsProvider");

}  // namespace hub::engagement
