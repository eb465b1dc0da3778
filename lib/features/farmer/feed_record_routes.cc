#include "features/farmer/record_routes.h"

namespace hub::farmer {

routing::RouteRows feedRecordRoutes() {
  routing::RouteRows rows;
  return rows;
}

}  // namespace hub::farmer
