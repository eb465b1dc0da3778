#pragma once
// The app's location of a user's public profile.

#include <cstdint>
#include <string>

namespace hub::profile {

inline std::string userProfileLocation(std::int64_t userId) { return "/users/" + std::to_string(userId) + "/profile"; }

}  // namespace hub::profile
