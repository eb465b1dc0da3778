#pragma once
// The console's locations that carry an id.

#include <cstdint>
#include <string>

namespace hub::admin {

inline std::string adminUserLocation(std::int64_t userId) { return "/admin/users/" + std::to_string(userId); }

}  // namespace hub::admin
