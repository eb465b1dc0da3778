/*
 * Supplies the route table with one row, which builds a NotificationsPage for "/notifications" and
 * ignores the route state.
 */
#include "features/notifications/notifications_routes.h"

#include "features/notifications/presentation/pages/notifications_page.h"

namespace hub::notifications {

routing::RouteRows notificationsRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/notifications", [](engine::BuildContext&, const platform::RouteState&) {
    return engine::make<NotificationsPage>();
  }));
  return rows;
}

}  // namespace hub::notifications
