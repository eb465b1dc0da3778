/*
 * Pairs the two home paths with builders that make a new page on every call and ignore the context
 * and route state they are given.
 */
#include "features/home/home_routes.h"

#include "features/home/presentation/pages/all_activities_page.h"
#include "features/home/presentation/pages/home_page.h"

namespace hub::home {

routing::RouteRows homeRoutes() {
  using engine::BuildContext;
  using platform::RouteState;
  return {
      platform::route("/home", [](BuildContext&, const RouteState&) { return engine::make<HomePage>(); }),
      platform::route("/profile/activities",
                      [](BuildContext&, const RouteState&) { return engine::make<AllActivitiesPage>(); }),
  };
}

}  // namespace hub::home
