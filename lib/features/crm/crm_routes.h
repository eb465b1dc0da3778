#pragma once
// Rows of the CRM home, contacts, broadcast, analytics and settings; the
// leads' rows are crm_leads::crmLeadsRoutes().

#include "core/routing/route_rows.h"

namespace hub::crm {

routing::RouteRows crmRoutes();

}  // namespace hub::crm
