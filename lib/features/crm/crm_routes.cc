/*
 * Builds the route rows of the CRM section, one per page, in a fixed order. Four of the builders
 * ignore the route state; the contacts row reads its filters from the query.
 */
#include "features/crm/crm_routes.h"

#include "features/crm/presentation/pages/contacts_page.h"
#include "features/crm/presentation/pages/crm_analytics_page.h"
#include "features/crm/presentation/pages/crm_broadcast_page.h"
#include "features/crm/presentation/pages/crm_home_page.h"
#include "features/crm/presentation/pages/crm_settings_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::crm {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows crmRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/crm", [](BuildContext&, const RouteState&) { return make<CrmHomePage>(); }));
  rows.push_back(
      platform::route("/crm/broadcast", [](BuildContext&, const RouteState&) { return make<CrmBroadcastPage>(); }));
  rows.push_back(
      platform::route("/crm/analytics", [](BuildContext&, const RouteState&) { return make<CrmAnalyticsPage>(); }));
  // The filters travel in the address, so another page can link to a filtered list:
  // "/crm/contacts?stale_days=30" passes the number 30 to the page. The key names here must match
  // those used in such links.
  rows.push_back(platform::route("/crm/contacts", [](BuildContext&, const RouteState& s) {
    return make<ContactsPage>(platform::queryText(s, "lifecycle"), platform::queryNumber(s, "stale_days"));
  }));
  rows.push_back(
      platform::route("/crm/settings", [](BuildContext&, const RouteState&) { return make<CrmSettingsPage>(); }));
  return rows;
}

}  // namespace hub::crm
