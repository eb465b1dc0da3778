#pragma once
// Rows of the CRM pages; the rest of them join with the issues that build
// them.

#include "core/routing/route_rows.h"

namespace hub::crm {

routing::RouteRows crmRoutes();

}  // namespace hub::crm
