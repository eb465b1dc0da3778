/*
 * Binds the three collaboration locations to their pages: the list, the creation form and one
 * collaboration's detail. The rows are gathered in one table, and each row's builder makes its
 * page when it is called.
 */
#include "features/collaboration/collaboration_routes.h"

#include "features/collaboration/presentation/pages/collaboration_detail_page.h"
#include "features/collaboration/presentation/pages/collaboration_list_page.h"
#include "features/collaboration/presentation/pages/create_collaboration_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::collaboration {

using engine::BuildContext;
using engine::make;
using platform::RouteState;

routing::RouteRows collaborationRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(kCollaborationsLocation,
                                 [](BuildContext&, const RouteState&) { return make<CollaborationListPage>(); }));
  // Before ":id", so that "new" is never read as an id.
  rows.push_back(platform::route(kNewCollaborationLocation,
                                 [](BuildContext&, const RouteState&) { return make<CreateCollaborationPage>(); }));
  // The name in the pattern and the name asked of requirePathId must stay the same word, or the
  // page would not get its id.
  rows.push_back(platform::route("/collaborations/:id", [](BuildContext&, const RouteState& s) {
    return make<CollaborationDetailPage>(platform::requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::collaboration
