/*
 * Builds the table of paths under a farm for feed lots, feed usage, treatments, sales and other
 * records, and the page that opens for each. A row's builder takes the ids out of the matched
 * route state and passes them to the page's constructor. The rows come back in the order they are
 * added here.
 */
#include "features/feed_records/feed_record_routes.h"

#include "features/feed_records/presentation/pages/feed_lot_detail_page.h"
#include "features/feed_records/presentation/pages/feed_lot_form_page.h"
#include "features/feed_records/presentation/pages/feed_lots_list_page.h"
#include "features/feed_records/presentation/pages/feed_usage_record_form.h"
#include "features/feed_records/presentation/pages/feed_usage_table_page.h"
#include "features/feed_records/presentation/pages/health_treatments_table_page.h"
#include "features/feed_records/presentation/pages/medication_record_form.h"
#include "features/feed_records/presentation/pages/other_record_form_page.h"
#include "features/feed_records/presentation/pages/sales_record_form_page.h"
#include "platform/routing/route_parameters.h"

namespace hub::feed_records {

routing::RouteRows feedRecordRoutes() {
  using engine::BuildContext;
  using engine::make;
  using platform::requirePathId;
  using platform::RouteState;
  routing::RouteRows rows;
  // Adapts a builder that needs just the route state to the two-argument form of platform::route,
  // dropping the build context. `build` is copied into the row because the row outlives this call;
  // `rows` can be a reference because add runs only inside this function.
  auto add = [&rows](const char* path, auto build) {
    rows.push_back(platform::route(path, [build](BuildContext&, const RouteState& s) { return build(s); }));
  };
  add("/farms/:id/feed-lots", [](const RouteState& s) { return make<FeedLotsListPage>(requirePathId(s, "id")); });
  add("/farms/:id/feed-lots/add", [](const RouteState& s) { return make<FeedLotFormPage>(requirePathId(s, "id")); });
  // Stays after the "add" row, since ":lotId" also fits the segment "add".
  add("/farms/:id/feed-lots/:lotId",
      [](const RouteState& s) { return make<FeedLotDetailPage>(requirePathId(s, "id"), requirePathId(s, "lotId")); });
  // The lot comes from the query, not the path: newFeedRecordForLotLocation(3, 7) ends in
  // "?feed_lot_id=7", so the key read here must match the one written there.
  add("/farms/:id/feed-records/new", [](const RouteState& s) {
    return make<FeedUsageRecordForm>(requirePathId(s, "id"), platform::queryNumber(s, "feed_lot_id"));
  });
  add("/farms/:id/feed-records/table",
      [](const RouteState& s) { return make<FeedUsageTablePage>(requirePathId(s, "id")); });
  add("/farms/:id/health-treatments/new",
      [](const RouteState& s) { return make<MedicationRecordForm>(requirePathId(s, "id")); });
  add("/farms/:id/health-treatments",
      [](const RouteState& s) { return make<HealthTreatmentsTablePage>(requirePathId(s, "id")); });
  add("/farms/:id/sales/new", [](const RouteState& s) { return make<SalesRecordFormPage>(requirePathId(s, "id")); });
  add("/farms/:id/other/new", [](const RouteState& s) { return make<OtherRecordFormPage>(requirePathId(s, "id")); });
  return rows;
}

}  // namespace hub::feed_records
