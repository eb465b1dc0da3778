// Route rows of the feed lots, feed usage, health treatments, sales and other records.
#include "features/farmer/presentation/pages/records/feed_lot_detail_page.h"
#include "features/farmer/presentation/pages/records/feed_lot_form_page.h"
#include "features/farmer/presentation/pages/records/feed_lots_list_page.h"
#include "features/farmer/presentation/pages/records/feed_usage_record_form.h"
#include "features/farmer/presentation/pages/records/feed_usage_table_page.h"
#include "features/farmer/presentation/pages/records/health_treatments_table_page.h"
#include "features/farmer/presentation/pages/records/medication_record_form.h"
#include "features/farmer/presentation/pages/records/other_record_form_page.h"
#include "features/farmer/presentation/pages/records/sales_record_form_page.h"
#include "features/farmer/record_routes.h"
#include "platform/routing/route_parameters.h"

namespace hub::farmer {

// The rows come back in the order they are added here, and the pages get their ids through
// requirePathId, so a builder needs nothing but the route state.
routing::RouteRows feedRecordRoutes() {
  using engine::BuildContext;
  using engine::make;
  using platform::requirePathId;
  using platform::RouteState;
  routing::RouteRows rows;
  // Wraps a builder that takes only the route state in the two-argument form route() is given
  // here. build is captured by copy because the row outlives this call; rows is captured by
  // reference, as add is used only inside this function.
  auto add = [&rows](const char* path, auto build) {
    rows.push_back(platform::route(path, [build](BuildContext&, const RouteState& s) { return build(s); }));
  };
  add("/farms/:id/feed-lots", [](const RouteState& s) { return make<FeedLotsListPage>(requirePathId(s, "id")); });
  // Has to come before ":lotId", which "/farms/3/feed-lots/add" would also fit, with "add" as the
  // lot id.
  add("/farms/:id/feed-lots/add", [](const RouteState& s) { return make<FeedLotFormPage>(requirePathId(s, "id")); });
  add("/farms/:id/feed-lots/:lotId",
      [](const RouteState& s) { return make<FeedLotDetailPage>(requirePathId(s, "id"), requirePathId(s, "lotId")); });
  // The lot is named in the query, not the path: "/farms/3/feed-records/new?feed_lot_id=7" passes
  // 7 to the form.
  add("/farms/:id/feed-records/new", [](const RouteState& s) {
    return make<FeedUsageRecordForm>(requirePathId(s, "id"), platform::queryNumber(s, "feed_lot_id"));
  });
  add("/farms/:id/feed-records/table",
      [](const RouteState& s) { return make<FeedUsageTablePage>(requirePathId(s, "id")); });
  // No ":param" row shares this prefix, so "new" cannot be taken for an id here.
  add("/farms/:id/health-treatments/new",
      [](const RouteState& s) { return make<MedicationRecordForm>(requirePathId(s, "id")); });
  add("/farms/:id/health-treatments",
      [](const RouteState& s) { return make<HealthTreatmentsTablePage>(requirePathId(s, "id")); });
  add("/farms/:id/sales/new", [](const RouteState& s) { return make<SalesRecordFormPage>(requirePathId(s, "id")); });
  add("/farms/:id/other/new", [](const RouteState& s) { return make<OtherRecordFormPage>(requirePathId(s, "id")); });
  return rows;
}

}  // namespace hub::farmer
