#pragma once
// Rows of the lead pages: the lists, the pipeline, a lead's detail and form,
// the CSV import and the duplicates.

#include "core/routing/route_rows.h"
#include "features/crm_leads/locations/lead_locations.h"  // the locations of these rows

namespace hub::crm_leads {

routing::RouteRows crmLeadsRoutes();

}  // namespace hub::crm_leads
