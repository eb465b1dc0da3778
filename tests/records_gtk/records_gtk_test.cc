/*
 * Draws the egg form and the egg table in a real window, 1280 and 500 wide, and saves a screenshot
 * of each. The fixture registers canned answers for farm 5 after the base fixture's own set-up,
 * and the screens fetch them when the test opens a location. The table's narrow text depends on
 * those answers, so the two must change together.
 */
#include "features/farm_records/record_routes.h"
#include "tests/records_gtk/record_screens_gtk.h"

namespace hub::farm_records {
namespace {

using namespace engine;
using testing::json;

const std::string kApi = "/api/v1/farmers/farms/5";

class RecordsGtk : public testing::RecordScreensGtk {
 protected:
  routing::RouteRows routes() const override { return eggRecordRoutes(); }

  void SetUp() override {
    RecordScreensGtk::SetUp();
    server.onJson(
        "GET", kApi + "/recording-groups",
        json::array(
            {{{"id", 1}, {"name", "Cage 1"}}, {{"id", 2}, {"name", "Cage 2"}}, {{"id", 3}, {"name", "Shed A"}}}));
    server.onJson("GET", kApi + "/profile", {{"default_egg_price_m_mwk", 50}, {"default_egg_price_l_mwk", 60}});
    // Logs 21 and 23 are of the same day, in groups 1 and 3: the pair that the form is opened
    // with. Cage 2 has no log.
    server.onJson("GET", kApi + "/daily-logs/21",
                  {{"id", 21},
                   {"group_id", 1},
                   {"log_date", "2024-05-06T00:00:00"},
                   {"eggs_collected", 212},
                   {"egg_size_m", 120},
                   {"egg_size_l", 80},
                   {"eggs_sold", 150},
                   {"egg_price_m_mwk", 50}});
    server.onJson(
        "GET", kApi + "/daily-logs/23",
        {{"id", 23}, {"group_id", 3}, {"log_date", "2024-05-06T00:00:00"}, {"eggs_collected", 96}, {"eggs_broken", 3}});
    json items = json::array();
    // Row i is day i + 1 of May, padded up to i = 8 ("09"); i = 9 gives "10". Only i = 0 collects
    // exactly 180 eggs, the number the narrow table waits for.
    for (int i = 0; i < 24; ++i)
      items.push_back({{"id", 100 + i},
                       {"log_date", "2024-05-" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1) + "T00:00:00"},
                       {"eggs_collected", 180 + (i * 7) % 40},
                       {"eggs_sold", 120 + i},
                       {"eggs_stored", 40},
                       {"eggs_broken", i % 4},
                       {"egg_size_m", 90},
                       {"egg_size_l", 70}});
    // Answers with the first 20 of the 24 rows whatever page is asked for, and gives the total as
    // 24. The rows are captured by copy because the handler runs after SetUp has returned.
    server.on("GET", kApi + "/daily-logs", [items](const testsupport::RecordedRequest&) {
      json page = json::array();
      for (size_t i = 0; i < 20; ++i) page.push_back(items[i]);
      return testsupport::Reply::json({{"items", page}, {"total", items.size()}});
    });
  }
};

TEST_F(RecordsGtk, TheEggFormByGroupAndTheEggTableWideAndNarrow) {
  for (int width : {1280, 500}) {
    shoot("/farms/5/egg-production/edit-day?date=2024-05-06&ids=21,23", width, "egg_form_by_group",
          "Day total collected");
    shoot("/farms/5/egg-production/table", width, "egg_table", width >= 600 ? "Total Collected" : "Collected: 180");
  }
}

}  // namespace
}  // namespace hub::farm_records
