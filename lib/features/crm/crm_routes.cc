#include "features/crm/crm_routes.h"

#include "features/crm/presentation/pages/leads_list_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::crm {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows crmRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route("/crm/leads", [](BuildContext&, const RouteState& s) {
    return make<LeadsListPage>(platform::queryFlag(s, "open_only", "1"), false, std::nullopt);
  }));
  rows.push_back(platform::route("/crm/leads/stale", [](BuildContext&, const RouteState&) {
    return make<LeadsListPage>(true, false, std::int64_t{14});
  }));
  rows.push_back(platform::route("/crm/follow-ups", [](BuildContext&, const RouteState&) {
    return make<LeadsListPage>(false, true, std::nullopt);
  }));
  return rows;
}

}  // namespace hub::crm
