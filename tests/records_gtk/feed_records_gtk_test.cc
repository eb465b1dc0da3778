// The feed lots list, form and detail, the feed usage form with a lot and
// both tables in a real window at a wide and a narrow width: screenshots.

#include "features/farm_records/record_routes.h"
#include "features/feed_records/feed_record_routes.h"
#include "tests/records_gtk/record_screens_gtk.h"

namespace hub::farm_records {

using feed_records::feedRecordRoutes;
namespace {

using namespace engine;
using testing::json;

const std::string kFarm = "/api/v1/farmers/farms/5";

// The answers are set up once and serve both widths. The lot, its analytics and the usage records
// share ids and amounts, so a number changed here may need a new text to wait for in the test
// below.
class FeedRecordsGtk : public testing::RecordScreensGtk {
 protected:
  routing::RouteRows routes() const override { return feedRecordRoutes(); }

  void SetUp() override {
    RecordScreensGtk::SetUp();
    server.onJson("GET", kFarm + "/recording-groups",
                  json::array({{{"id", 4}, {"name", "House B"}}, {{"id", 9}, {"name", "House C"}}}));
    server.onJson("GET", kFarm + "/bird-batches",
                  {{"items", {{{"id", 11}, {"batch_number", "B-11"}, {"bird_type", "layer"}}}}});
    // One object answers both the list and the detail, so the two show the same lot. The list's
    // text comes from it: scope "groups", 50 kg and usage_start give "Selected groups · 50 kg ·
    // Mar 7, 2025". Its group_ids 9 and 4 are the two recording groups above.
    const json lot = {{"id", 8},
                      {"feed_name", "Layer pellets"},
                      {"feed_type", "layer"},
                      {"scope", "groups"},
                      {"group_ids", {9, 4}},
                      {"total_quantity_kg", 50},
                      {"total_purchase_cost_mwk", 25000},
                      {"usage_start", "2025-03-07T00:00:00.000Z"},
                      {"notes", "Supplier A, delivered in 25 kg bags"}};
    server.onJson("GET", kFarm + "/feed-lots", {{"items", {lot}}});
    server.onJson("GET", kFarm + "/feed-lots/8", lot);
    // The amounts agree with the lot: 50 - 37.5 leaves 12.5 kg, which the usage form is expected
    // to show as "12.50 kg", and 50 kg over 203 eggs is 0.2463 kg per egg.
    server.onJson("GET", kFarm + "/feed-lots/8/analytics",
                  {{"eggs_collected_in_overlap", 203},
                   {"kg_total_lot_per_egg", 0.2463},
                   {"remaining_kg", 12.5},
                   {"consumed_kg", 37.5},
                   {"feed_record_count", 6},
                   {"egg_revenue_in_overlap_mwk", 30450},
                   {"baseline_units_sum", 400},
                   {"kg_per_baseline_unit", 0.09}});
    // The second record has no lot, brand, cost or method, so the table is also drawn with those
    // values absent.
    server.onJson("GET", kFarm + "/feed-records",
                  {{"items",
                    {{{"feed_date", "2025-03-05T00:00:00"},
                      {"feed_type", "layer"},
                      {"feed_lot_id", 8},
                      {"feed_brand", "Mash Co"},
                      {"quantity_used", 12.5},
                      {"cost_per_unit", 850},
                      {"feeding_method", "manual"}},
                     {{"feed_date", "2025-03-06T00:00:00"}, {"feed_type", "layer"}, {"quantity_used", 10}}}},
                   {"total", 2}});
    // The fixture runs on the real clock: the first withdrawal, up to 2099, is still open, while
    // the second ended on 2025-02-08. The table so gets one treatment of each kind.
    server.onJson("GET", kFarm + "/health-treatments",
                  {{"items",
                    {{{"treatment_date", "2025-03-01"},
                      {"withdrawal_end_date", "2099-01-01"},
                      {"medication_name", "Tylosin"},
                      {"treatment_type", "medication"}},
                     {{"treatment_date", "2025-02-01"},
                      {"withdrawal_end_date", "2025-02-08"},
                      {"medication_name", "Newcastle vaccine"},
                      {"treatment_type", "vaccination"}}}},
                   {"total", 2}});
  }
};

TEST_F(FeedRecordsGtk, LotDetailUsageFormAndTreatmentsWideAndNarrow) {
  for (int width : {1280, 500}) {
    shoot("/farms/5/feed-lots", width, "feed_lots", "Selected groups · 50 kg · Mar 7, 2025");
    shoot("/farms/5/feed-lots/add", width, "feed_lot_form", "Save feed lot");
    shoot("/farms/5/feed-lots/8", width, "feed_lot_detail", "Kg / baseline unit");
    shoot("/farms/5/feed-records/new?feed_lot_id=8", width, "feed_usage_form",
          "Remaining for this lot (before this entry): 12.50 kg");
    shoot("/farms/5/health-treatments", width, "health_treatments", "Tylosin");
    // The text that shows the table has loaded depends on the layout: at 1280 it is the page's
    // total, at 500 the lot named in a record, "Feed lot #8".
    shoot("/farms/5/feed-records/table", width, "feed_usage_table",
          width >= 600 ? "Total Feed Used (this page)" : "Feed lot #8");
  }
}

}  // namespace
}  // namespace hub::farm_records
