// Route rows of the feed lots, feed usage, health treatments, sales and other records.
#include "features/farmer/presentation/pages/records/feed_lot_detail_page.h"
#include "features/farmer/presentation/pages/records/feed_lots_list_page.h"
#include "features/farmer/presentation/pages/records/other_record_form_page.h"
#include "features/farmer/presentation/pages/records/sales_record_form_page.h"
#include "features/farmer/record_routes.h"
#include "platform/routing/route_parameters.h"

namespace hub::farmer {

routing::RouteRows feedRecordRoutes() {
  using engine::BuildContext;
  using engine::make;
  using platform::requirePathId;
  using platform::RouteState;
  routing::RouteRows rows;
  rows.push_back(platform::route("/farms/:id/feed-lots", [](BuildContext&, const RouteState& s) {
    return make<FeedLotsListPage>(requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/farms/:id/feed-lots/:lotId", [](BuildContext&, const RouteState& s) {
    return make<FeedLotDetailPage>(requirePathId(s, "id"), requirePathId(s, "lotId"));
  }));
  rows.push_back(platform::route("/farms/:id/sales/new", [](BuildContext&, const RouteState& s) {
    return make<SalesRecordFormPage>(requirePathId(s, "id"));
  }));
  rows.push_back(platform::route("/farms/:id/other/new", [](BuildContext&, const RouteState& s) {
    return make<OtherRecordFormPage>(requirePathId(s, "id"));
  }));
  return rows;
}

}  // namespace hub::farmer
