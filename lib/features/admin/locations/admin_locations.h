#pragma once
// The console's locations: its landing page, and those that carry an id.

#include <cstdint>
#include <string>

namespace hub::admin {

inline constexpr const char* kAdminDashboardLocation = "/admin/dashboard";
inline std::string adminUserLocation(std::int64_t userId) { return "/admin/users/" + std::to_string(userId); }
inline std::string adminOrderLocation(std::int64_t orderId) { return "/admin/orders/" + std::to_string(orderId); }

}  // namespace hub::admin
