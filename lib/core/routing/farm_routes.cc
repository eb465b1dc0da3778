// Rows of farms, farm logs, daily logs and records; their pages join with the issues that build them.
#include "core/routing/route_families.h"
#include "features/farmer/daily_log_routes.h"

namespace hub::routing {

RouteRows farmRoutes() {
  RouteRows rows;
  for (auto& row : farmer::dailyLogRoutes()) rows.push_back(std::move(row));
  return rows;
}

}  // namespace hub::routing
