#pragma once
// One user's public profile, and a farmer's credit summary beside it:
// fetched when a page first watches it, dropped when none does, fetched
// again on invalidate.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/state/future_provider.h"

namespace hub::profile {

struct UserPublicProfile {
  nlohmann::json profile;
  // Only for a farmer, and only when it could be read: the reputation card
  // stands in otherwise.
  std::optional<nlohmann::json> creditSummary;
};

engine::Task<UserPublicProfile> fetchUserPublicProfile(platform::Ref ref, std::int64_t userId);

inline const auto userPublicProfileProvider =
    platform::FutureProvider<UserPublicProfile>::family<std::int64_t>(fetchUserPublicProfile, true);

}  // namespace hub::profile
