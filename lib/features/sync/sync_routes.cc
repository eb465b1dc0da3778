/*
 * Maps the two sync paths to their pages; each row's builder makes a new page, and only the
 * conflicts row reads the query.
 */
#include "features/sync/sync_routes.h"

#include "features/sync/presentation/pages/conflict_resolution_page.h"
#include "features/sync/presentation/pages/sync_logs_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::sync {

routing::RouteRows syncRoutes() {
  using engine::BuildContext;
  using engine::make;
  using platform::route;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(route("/settings/sync-logs", [](BuildContext&, const RouteState&) { return make<SyncLogsPage>(); }));
  // Without an id the page lists the conflicting rows to choose from.
  rows.push_back(route("/conflicts/resolve", [](BuildContext&, const RouteState& s) {
    // A missing entity_type becomes "farms" and a missing entity_id an empty string, so the bare
    // path makes the page with ("farms", "").
    return make<ConflictResolutionPage>(platform::queryText(s, "entity_type").value_or("farms"),
                                        platform::queryText(s, "entity_id").value_or(""));
  }));
  return rows;
}

}  // namespace hub::sync
