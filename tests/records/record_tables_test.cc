// The feed usage and health treatment tables against the fake back end.

#include "feed_lot_test_support.h"
#include "platform/intl/date_format.h"

namespace hub::farm_records::records_test {
namespace {

using namespace engine;

// 21 feed usage entries, served 20 to a page.
void serveUsage(testsupport::AppHarness& app) {
  // Without a page parameter the first page is served.
  app.server.on("GET", api("/feed-records"), [](const RecordedRequest& r) {
    const int page = std::stoi(r.queryParam("page").value_or("1"));
    std::vector<json> items;
    // Page 1 covers i from 0 to 19. Page 2 starts at 20 and the limit of 21 leaves it one entry; a
    // later page would be empty.
    for (int i = (page - 1) * 20; i < std::min(21, page * 20); ++i) {
      json record = {{"feed_date", "2025-03-05T00:00:00"},
                     {"feed_type", "layer"},
                     {"quantity_used", i + 1},
                     {"cost_per_unit", 2.5}};
      // The last entry replaces the whole record: it has a feed lot but no cost per unit, so page
      // 2 shows how gaps are displayed.
      if (i == 20)
        record = {{"feed_date", "2025-03-06"}, {"feed_type", "grower"}, {"quantity_used", 4}, {"feed_lot_id", 8}};
      items.push_back(record);
    }
    // The total covers all pages and not just this one, which is what makes the pager show two.
    return Reply::json({{"items", items}, {"total", 21}});
  });
}

TEST(FeedUsageTable, TwentyOneEntriesPageAndTheViewSwitchesAt600) {
  testsupport::AppHarness app("farmer");
  serveUsage(app);
  // 600 is the narrowest width that still gives the table with its summary.
  app.tester.setWindowSize({600, 900});
  app.go("/farms/5/feed-records/table");
  app.waitForText("Page 1 of 2");
  app.tester.expectText("Total Feed Used (this page)");
  app.tester.expectText("210.0 kg");    // 1 + … + 20 on this page
  app.tester.expectText("MWK 525.00");  // 210 kg × MWK 2.50
  EXPECT_FALSE(app.tester.isEnabled(byText("Previous")));
  app.tester.tap(byText("Next"));
  app.waitForText("Page 2 of 2");
  EXPECT_FALSE(app.tester.isEnabled(byText("Next")));
  app.tester.expectText("#8");
  app.tester.expectText("—");         // no cost per unit
  app.tester.expectText("MWK 0.00");  // … and so no cost
  EXPECT_EQ(sent(app, "GET", "/feed-records").back().queryParam("page"), "2");

  // One pixel less switches the open page to cards. Page 2 stays on screen, so the same record can
  // be compared in both layouts.
  app.tester.setWindowSize({599, 900});
  app.tester.pumpUntilSettled();
  EXPECT_FALSE(app.tester.exists(byText("Total Feed Used (this page)")));
  app.tester.expectText("Feed lot #8");
  app.tester.expectText("Quantity: 4 kg");
  // A card leaves the cost line out when there is no cost, where the table fills the cells with a
  // dash and MWK 0.00.
  EXPECT_FALSE(app.tester.exists(byTextContaining("Cost: ")));
}

TEST(FeedUsageTable, ARangeGoesBackToPageOneAndEndsWithItsLastDay) {
  testsupport::AppHarness app("farmer");
  serveUsage(app);
  app.go("/farms/5/feed-records/table");
  app.waitForText("Page 1 of 2");
  // Moving to page 2 first makes the return to page 1 visible; from page 1 the check below would
  // prove nothing.
  app.tester.tap(byText("Next"));
  app.waitForText("Page 2 of 2");
  app.tester.tap(byTooltip("Filter by date range"));
  app.tester.pumpUntilSettled();
  app.tester.pickRange(byKind(PrimitiveKind::DatePicker), {{2023, 11, 1}, {2023, 11, 5}});
  app.tester.tap(byText("Save"));
  // The third request is the filtered one, after the loads of page 1 and page 2.
  waitForRequest(app, "GET", "/feed-records", 3);
  const auto request = sent(app, "GET", "/feed-records").back();
  EXPECT_EQ(request.queryParam("page"), "1");
  EXPECT_EQ(request.queryParam("start_date"), "2023-11-01T00:00:00.000");
  // The range ends at the last millisecond of 5 November. With midnight as the end, records from
  // later that day would fall outside it.
  EXPECT_EQ(request.queryParam("end_date"), "2023-11-05T23:59:59.999");
}

TEST(FeedUsageTable, AFailedLoadRetriesTheSamePage) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/feed-records"), {{"detail", "down"}}, 500);
  app.go("/farms/5/feed-records/table");
  app.waitForText("Failed to load records");
  // An object with neither items nor total reads as an empty page, so the retry ends in the empty
  // state and not in another error.
  app.server.onJson("GET", api("/feed-records"), json::object());
  app.tester.tap(byText("Try Again").first());
  app.waitForText("No feed usage records");
}

TEST(HealthTreatmentsTable, AWithdrawalEndingTodayIsStillActive) {
  testsupport::AppHarness app("farmer");
  // Whether a withdrawal is active depends on the current day, so the dates are worked out from
  // now; fixed ones would stop testing the boundary.
  const auto today = platform::DateTime::now();
  const std::string todayText = platform::formatDate(today, "yyyy-MM-dd");
  const std::string yesterday = platform::formatDate(today.addDays(-1), "yyyy-MM-dd");
  app.server.on("GET", api("/health-treatments"), [&](const RecordedRequest& r) {
    // Filtering is left to the back end, so the handler answers by the parameter. If it is
    // missing, the comparison is false and the full list is returned.
    if (r.queryParam("active_withdrawal") == "true")
      return Reply::json({{"items",
                           {{{"treatment_date", yesterday},
                             {"withdrawal_end_date", todayText},
                             {"medication_name", "Tylosin"},
                             {"treatment_type", "medication"}}}},
                          {"total", 1}});
    // The three records cover an end today, an end yesterday and no end at all.
    return Reply::json({{"items",
                         {{{"treatment_date", yesterday},
                           {"withdrawal_end_date", todayText},
                           {"medication_name", "Tylosin"},
                           {"treatment_type", "medication"}},
                          {{"treatment_date", yesterday}, {"withdrawal_end_date", yesterday}},
                          {{"treatment_date", yesterday}}}},
                        {"total", 3}});
  });
  app.go("/farms/5/health-treatments");
  app.waitForText("Tylosin");
  // Only the end today counts as active: the last day still belongs to the withdrawal. The other
  // two records make up the two "Clear" labels.
  EXPECT_EQ(app.tester.count(byText("Active Withdrawal")), 1);
  EXPECT_EQ(app.tester.count(byText("Clear")), 2);
  EXPECT_EQ(app.tester.count(byText("N/A")), 5);  // two names, two types and one withdrawal end missing
  // The unfiltered load sends "false" explicitly and does not leave the parameter out.
  EXPECT_EQ(sent(app, "GET", "/health-treatments").at(0).queryParam("active_withdrawal"), "false");
  EXPECT_FALSE(app.tester.exists(byTextContaining("Showing treatments with active withdrawal periods")));

  app.tester.tap(byTooltip("Show Active Withdrawals"));
  // Tylosin is on screen before and after the switch, so the test waits for the second request and
  // the banner instead.
  waitForRequest(app, "GET", "/health-treatments", 2);
  app.waitForText("Showing treatments with active withdrawal periods. Eggs/meat from these batches cannot be sold.");
  EXPECT_EQ(sent(app, "GET", "/health-treatments").back().queryParam("active_withdrawal"), "true");
  EXPECT_TRUE(app.tester.exists(byTooltip("Show All")));

  app.tester.setWindowSize({599, 900});
  app.tester.pumpUntilSettled();
  app.tester.expectText("Withdrawal until: " + platform::formatDate(today, "MMM d, yyyy"));
}

TEST(HealthTreatmentsTable, NoMatchShowsTheEmptyStateWithoutTheBanner) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", api("/health-treatments"), {{"items", json::array()}, {"total", 0}});
  app.go("/farms/5/health-treatments");
  app.waitForText("No treatment records");
  app.tester.tap(byTooltip("Show Active Withdrawals"));
  // The empty text is already there from the first load, so waiting for it alone would pass before
  // the filter had taken effect.
  waitForRequest(app, "GET", "/health-treatments", 2);
  app.waitForText("No treatment records");
  // The filter is on, yet the banner warns about treatments that are listed, and here there are
  // none.
  EXPECT_FALSE(app.tester.exists(byTextContaining("Showing treatments")));
}

}  // namespace
}  // namespace hub::farm_records::records_test
