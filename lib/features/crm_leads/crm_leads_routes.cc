/*
 * Maps the lead URLs to their pages, turning path and query parameters into constructor arguments.
 * Synced leads are addressed by a server id and unsynced ones by a local UUID; both become a
 * CrmLeadRef, so the same detail and form pages serve either kind. The three list URLs open one
 * page with different arguments.
 */
#include "features/crm_leads/crm_leads_routes.h"

#include "features/crm_leads/presentation/pages/crm_duplicates_page.h"
#include "features/crm_leads/presentation/pages/crm_import_page.h"
#include "features/crm_leads/presentation/pages/lead_detail_page.h"
#include "features/crm_leads/presentation/pages/lead_form_page.h"
#include "features/crm_leads/presentation/pages/leads_list_page.h"
#include "features/crm_leads/presentation/pages/pipeline_page.h"
#include "platform/crypto/uuid.h"
#include "platform/routing/route_parameters.h"

namespace hub::crm_leads {
namespace {

// The local id of a lead not yet synced, from "/crm/leads/local/:localId…".
std::string localLeadId(const platform::RouteState& s) {
  // A missing parameter and one that is not a version 4 UUID both throw, so no page is built for a
  // malformed local id.
  const std::string* localId = s.pathParameter("localId");
  if (!localId || !platform::isUuidV4(*localId))
    throw platform::RouteParameterError("path parameter localId is not a local id: " + (localId ? *localId : ""));
  return *localId;
}

}  // namespace

using crm::CrmLeadRef;
using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows crmLeadsRoutes() {
  routing::RouteRows rows;
  rows.push_back(
      platform::route("/crm/pipeline", [](BuildContext&, const RouteState&) { return make<PipelinePage>(); }));
  // The filter comes from the URL: `open_only=1` is the value the flag is compared with.
  rows.push_back(platform::route("/crm/leads", [](BuildContext&, const RouteState& s) {
    return make<LeadsListPage>(platform::queryFlag(s, "open_only", "1"), false, std::nullopt);
  }));
  // A fixed view: the first argument is set and the last is 14, whatever the query says.
  rows.push_back(platform::route("/crm/leads/stale", [](BuildContext&, const RouteState&) {
    return make<LeadsListPage>(true, false, std::int64_t{14});
  }));
  rows.push_back(platform::route("/crm/follow-ups", [](BuildContext&, const RouteState&) {
    return make<LeadsListPage>(false, true, std::nullopt);
  }));
  // No lead reference means a new lead; `from_order` passes on an order number from the query.
  rows.push_back(platform::route("/crm/leads/new", [](BuildContext&, const RouteState& s) {
    return make<LeadFormPage>(std::nullopt, platform::queryNumber(s, "from_order"));
  }));
  rows.push_back(platform::route("/crm/leads/:id/edit", [](BuildContext&, const RouteState& s) {
    return make<LeadFormPage>(CrmLeadRef::server(platform::requirePathId(s, "id")));
  }));
  // This pattern also fits "/crm/leads/new" and "/crm/leads/stale". Their rows stand ahead of it,
  // which matters wherever the first fitting row wins: "new" would otherwise be read as an id.
  rows.push_back(platform::route("/crm/leads/:id", [](BuildContext&, const RouteState& s) {
    return make<LeadDetailPage>(CrmLeadRef::server(platform::requirePathId(s, "id")));
  }));
  // A lead not yet synced is known by its local id alone.
  rows.push_back(platform::route("/crm/leads/local/:localId", [](BuildContext&, const RouteState& s) {
    return make<LeadDetailPage>(CrmLeadRef::local(localLeadId(s)));
  }));
  // Goes through the same check as the detail row above, so both accept exactly the same local
  // ids.
  rows.push_back(platform::route("/crm/leads/local/:localId/edit", [](BuildContext&, const RouteState& s) {
    return make<LeadFormPage>(CrmLeadRef::local(localLeadId(s)));
  }));
  rows.push_back(
      platform::route("/crm/import", [](BuildContext&, const RouteState&) { return make<CrmImportPage>(); }));
  rows.push_back(
      platform::route("/crm/duplicates", [](BuildContext&, const RouteState&) { return make<CrmDuplicatesPage>(); }));
  return rows;
}

}  // namespace hub::crm_leads
