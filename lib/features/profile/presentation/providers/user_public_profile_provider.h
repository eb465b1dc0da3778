#pragma once
// One user's public profile, and a farmer's credit summary beside it:
// fetched when a page first watches it, dropped when none does, fetched
// again on invalidate.

#include <cstdint>

#include "features/profile/data/public_profile.h"
#include "platform/state/future_provider.h"

namespace hub::profile {

engine::Task<UserPublicProfile> fetchUserPublicProfile(platform::Ref ref, std::int64_t userId);

inline const auto userPublicProfileProvider =
    platform::FutureProvider<UserPublicProfile>::family<std::int64_t>(fetchUserPublicProfile, true);

}  // namespace hub::profile
