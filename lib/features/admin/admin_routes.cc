#include "features/admin/admin_routes.h"

namespace hub::admin {

routing::RouteRows adminConsoleRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::redirectRoute("/admin", [](const platform::RouteState& s) -> std::optional<std::string> {
    if (s.path == "/admin") return "/admin/dashboard";
    return std::nullopt;
  }));
  return rows;
}

}  // namespace hub::admin
