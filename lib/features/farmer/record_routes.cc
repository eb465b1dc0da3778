/*
 * Builds the route row that opens a farm's recording groups page.
 */
#include "features/farmer/record_routes.h"

#include "features/farmer/presentation/pages/records/recording_groups_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::farmer {

routing::RouteRows eggRecordRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  routing::RouteRows rows;
  // For "/farms/12/recording-groups" the ":id" part is 12, and requirePathId reads it to give the
  // page its farm.
  rows.push_back(platform::route("/farms/:id/recording-groups", [](BuildContext&, const RouteState& s) {
    return engine::make<RecordingGroupsPage>(platform::requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::farmer
