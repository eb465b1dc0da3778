/*
 * Builds the route tables of the admin area, pairing each path with a function that makes its
 * page. Path ids and query values are read from the route state at that moment and passed to the
 * page's constructor, so the pages that take them don't parse the address themselves. The home
 * page has a table of its own, apart from the console's.
 */
#include "features/admin/admin_routes.h"

#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/pages/admin_accounting_page.h"
#include "features/admin/presentation/pages/admin_actions_page.h"
#include "features/admin/presentation/pages/admin_analytics_page.h"
#include "features/admin/presentation/pages/admin_broadcast_notifications_page.h"
#include "features/admin/presentation/pages/admin_dashboard_page.h"
#include "features/admin/presentation/pages/admin_deletion_requests_page.h"
#include "features/admin/presentation/pages/admin_farms_page.h"
#include "features/admin/presentation/pages/admin_home_page.h"
#include "features/admin/presentation/pages/admin_knowledge_page.h"
#include "features/admin/presentation/pages/admin_market_intelligence_page.h"
#include "features/admin/presentation/pages/admin_market_page.h"
#include "features/admin/presentation/pages/admin_monitor_page.h"
#include "features/admin/presentation/pages/admin_order_detail_page.h"
#include "features/admin/presentation/pages/admin_oversight_page.h"
#include "features/admin/presentation/pages/admin_settings_page.h"
#include "features/admin/presentation/pages/admin_user_detail_page.h"
#include "features/admin/presentation/pages/admin_users_page.h"
#include "features/admin/presentation/pages/admin_verifications_page.h"
#include "features/admin/presentation/pages/admin_vet_contributions_page.h"
#include "features/admin/presentation/pages/admin_vet_credentials_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::admin {

// Returns a newly built table on each call; the row functions capture nothing, so they depend only
// on the context and route state they are given.
routing::RouteRows adminConsoleRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  // Only the bare "/admin" is sent on to the dashboard. Every other path gets nullopt, meaning no
  // redirect, so a deeper address such as "/admin/users" keeps its own page. The dashboard
  // location must never be "/admin" itself, or the redirect would lead back to itself.
  rows.push_back(platform::redirectRoute("/admin", [](const RouteState& s) -> std::optional<std::string> {
    if (s.path == "/admin") return kAdminDashboardLocation;
    return std::nullopt;
  }));
  rows.push_back(platform::route(kAdminDashboardLocation, [](BuildContext&, const RouteState&) {
    return engine::make<AdminDashboardPage>(false);
  }));
  // The role comes from the query, as in "/admin/users?role=...", so a link can open the list with
  // a role already given.
  rows.push_back(platform::route("/admin/users", [](BuildContext&, const RouteState& s) {
    return engine::make<AdminUsersPage>(platform::queryText(s, "role"));
  }));
  // The name given to requirePathId must match the placeholder in the pattern. A fixed path added
  // beside this one, such as "/admin/users/new", would also fit ":userId", so the two would
  // compete for the same address.
  rows.push_back(platform::route("/admin/users/:userId", [](BuildContext&, const RouteState& s) {
    return engine::make<AdminUserDetailPage>(platform::requirePathId(s, "userId"));
  }));
  rows.push_back(
      platform::route("/admin/farms", [](BuildContext&, const RouteState&) { return engine::make<AdminFarmsPage>(); }));
  rows.push_back(platform::route("/admin/market", [](BuildContext&, const RouteState& s) {
    // The tab and status are resolved together into one starting point, so the page receives a
    // single value and the rules for combining them stay in adminMarketStartFor.
    return engine::make<AdminMarketPage>(
        adminMarketStartFor(platform::queryText(s, "tab"), platform::queryText(s, "status")));
  }));
  // For "/admin/orders/42" the orderId segment is "42". There is no row for "/admin/orders" alone
  // in this table.
  rows.push_back(platform::route("/admin/orders/:orderId", [](BuildContext&, const RouteState& s) {
    return engine::make<AdminOrderDetailPage>(platform::requirePathId(s, "orderId"));
  }));
  // Pages made without arguments, like this one, get nothing from the address through their
  // constructor; a link that should preselect something needs a query value read here, as the
  // users row does.
  rows.push_back(platform::route(
      "/admin/verifications", [](BuildContext&, const RouteState&) { return engine::make<AdminVerificationsPage>(); }));
  rows.push_back(platform::route("/admin/actions",
                                 [](BuildContext&, const RouteState&) { return engine::make<AdminActionsPage>(); }));
  rows.push_back(platform::route("/admin/deletion-requests", [](BuildContext&, const RouteState&) {
    return engine::make<AdminDeletionRequestsPage>();
  }));
  rows.push_back(platform::route("/admin/analytics",
                                 [](BuildContext&, const RouteState&) { return engine::make<AdminAnalyticsPage>(); }));
  rows.push_back(platform::route("/admin/monitor",
                                 [](BuildContext&, const RouteState&) { return engine::make<AdminMonitorPage>(); }));
  // The two vet pages are separate full paths; "/admin/vet" has no row of its own here.
  rows.push_back(platform::route("/admin/vet/credentials", [](BuildContext&, const RouteState&) {
    return engine::make<AdminVetCredentialsPage>();
  }));
  rows.push_back(platform::route("/admin/vet/contributions", [](BuildContext&, const RouteState&) {
    return engine::make<AdminVetContributionsPage>();
  }));
  rows.push_back(platform::route("/admin/settings",
                                 [](BuildContext&, const RouteState&) { return engine::make<AdminSettingsPage>(); }));
  rows.push_back(platform::route("/admin/notifications", [](BuildContext&, const RouteState&) {
    return engine::make<AdminBroadcastNotificationsPage>();
  }));
  rows.push_back(platform::route("/admin/knowledge",
                                 [](BuildContext&, const RouteState&) { return engine::make<AdminKnowledgePage>(); }));
  rows.push_back(platform::route("/admin/accounting",
                                 [](BuildContext&, const RouteState&) { return engine::make<AdminAccountingPage>(); }));
  // A path of its own, not a child of "/admin/market", so the tab and status handling of that row
  // does not apply.
  rows.push_back(platform::route("/admin/market-intelligence", [](BuildContext&, const RouteState&) {
    return engine::make<AdminMarketIntelligencePage>();
  }));
  // Unlike the market row, the tab text is handed over without being resolved first, so its
  // meaning is left to the page.
  rows.push_back(platform::route("/admin/oversight", [](BuildContext&, const RouteState& s) {
    return engine::make<AdminOversightPage>(platform::queryText(s, "tab"));
  }));
  return rows;
}

// "/admin/home" is not among the rows of adminConsoleRoutes(), so a router that needs both must
// add both tables.
routing::RouteRows adminHomeRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(
      "/admin/home", [](engine::BuildContext&, const platform::RouteState&) { return engine::make<AdminHomePage>(); }));
  return rows;
}

}  // namespace hub::admin
