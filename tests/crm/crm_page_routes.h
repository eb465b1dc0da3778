#pragma once
// Every CRM row, the home's and the leads', joined as the app's table joins
// them: the CRM pages open one another.

#include "features/crm/crm_routes.h"
#include "features/crm_leads/crm_leads_routes.h"

namespace hub::crm::testing {

inline routing::RouteRows crmPageRoutes() {
  routing::RouteRows rows = crmRoutes();
  routing::appendRows(rows, crm_leads::crmLeadsRoutes());
  return rows;
}

}  // namespace hub::crm::testing
