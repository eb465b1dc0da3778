/*
 * Supplies the help centre's routes: a single row that answers "/help" with a new HelpIndexPage.
 */
#include "core/help/help_routes.h"

#include "core/help/help_index.h"

namespace hub::help {

routing::RouteRows helpRoutes() {
  routing::RouteRows rows;
  rows.push_back(platform::route(
      "/help", [](engine::BuildContext&, const platform::RouteState&) { return engine::make<HelpIndexPage>(); }));
  return rows;
}

}  // namespace hub::help
