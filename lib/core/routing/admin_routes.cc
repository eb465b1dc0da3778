// Rows of the administrators' console.
#include "core/routing/route_families.h"

namespace hub::routing {

// Sends the bare "/admin" path to "/admin/dashboard" and answers nullopt for every other path; the
// landing family adds no rows.
RouteRows adminShellRoutes() {
  RouteRows rows;
  rows.push_back(platform::redirectRoute("/admin", [](const platform::RouteState& s) -> std::optional<std::string> {
    if (s.path == "/admin") return "/admin/dashboard";
    return std::nullopt;
  }));
  return rows;
}

RouteRows adminLandingRoutes() { return {}; }

}  // namespace hub::routing
