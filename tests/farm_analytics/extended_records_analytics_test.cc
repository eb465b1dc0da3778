/*
 * Checks which stored farm records fall into a window of days, and what the pages built from them
 * show. The first test calls recordsInWindow directly under several time zones; the page tests put
 * records into the fixture's lists, open a page through the router and look for its texts. The
 * window is applied after the fetch: the request carries no start_date, which is how a page can
 * count records on file beside those in the window. The sentences with Apr 2 and Jun 30, 2023 tie
 * the expectations to a fixture whose today is 30 June 2023.
 */
#include <gtest/gtest.h>

#include "features/farm_analytics/data/extended_records_analytics.h"
#include "tests/farm_analytics/analytics_pages_fixture.h"

namespace hub::farm_analytics {
namespace {

using testing::AnalyticsPagesTest;

TEST(ExtendedRecordsAnalytics, TheWindowIsWholeCalendarDays) {
  struct Case {
    const char* zone;
    DateTime now;
    // firstIn is the oldest day still inside, lastOut the day before it. Thirty days include
    // today, so 30 June reaches back 29 days to 1 June.
    const char *firstIn, *lastOut;
  } cases[] = {
      {"UTC", DateTime::local(2023, 6, 30, 10), "2023-06-01", "2023-05-31"},
      // Spring and autumn changes inside the 30 days.
      {"Europe/Berlin", DateTime::local(2023, 4, 3, 9), "2023-03-05", "2023-03-04"},
      {"Europe/Berlin", DateTime::local(2023, 11, 10, 0, 30), "2023-10-12", "2023-10-11"},
  };
  for (const auto& c : cases) {
    testsupport::TimeZoneScope scope(c.zone);
    // The table's times were built before the scope set the zone. Building the time again from its
    // fields gives the same wall clock in the case's own zone.
    const DateTime now = DateTime::local(c.now.year(), c.now.month(), c.now.day(), c.now.hour(), c.now.minute());
    // Days must be stepped by calendar, not by 24 hours. In Berlin, 29 times 24 hours back from
    // midnight on 10 November lands at 01:00 on 12 October, and a record dated that day would drop
    // out.
    const auto window = insightWindows(now, 30).current;
    const std::string today = now.toIso8601().substr(0, 10);
    const std::string tomorrow = now.addDays(1).toIso8601().substr(0, 10);
    // Only the first and the third belong in the window: its oldest day, and today up to 23:59.
    // The day before, tomorrow, a null date and a missing date stay out without an error.
    const std::vector<json> records{{{"treatment_date", c.firstIn}, {"treatment_type", "vaccination"}},
                                    {{"treatment_date", c.lastOut}},
                                    {{"treatment_date", today + "T23:59:00"}},
                                    {{"treatment_date", tomorrow}},
                                    {{"treatment_date", nullptr}},
                                    {{"treatment_type", "deworming"}}};
    const auto in = recordsInWindow(ExtendedFarmRecordsKind::healthTreatment, window, records);
    SCOPED_TRACE(c.zone);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0], records[0]);
    EXPECT_EQ(in[1], records[2]);
  }
  // A date that is present but cannot be read throws, unlike a null or missing one.
  EXPECT_THROW(recordsInWindow(ExtendedFarmRecordsKind::breeding, insightWindows(DateTime::now(), 30).current,
                               {{{"record_date", "yesterday"}}}),
               std::invalid_argument);
  EXPECT_EQ(toString(ExtendedFarmRecordsKind::birdBatch), "ExtendedFarmRecordsKind.birdBatch");
}

TEST_F(AnalyticsPagesTest, ExtendedRecordsPage) {
  struct Case {
    const char* name;
    const char* location;
    const char* collection;
    // First case: 600 + "400" make 1000 and 560 + 370 make 930, so 70 fewer or 7.0%; the batch of
    // 100 days ago counts only on file. Incubators: the average of 75.0% comes from 80 of 100
    // hatched and the given 70, while the 99 without eggs_hatched stays out.
    std::vector<json> records;
    // Growth from 100 to 120 is shown as a loss of 0, not as a negative one. With no eggs
    // collected there is nothing to divide by, so the fertility card is hidden.
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {"bird batches",
       "/farms/5/bird-batches/analytics",
       "bird-batches",
       {{{"start_date", daysAgo(3)}, {"initial_quantity", 600}, {"current_quantity", 560}, {"status", "active"}},
        {{"start_date", daysAgo(89)}, {"initial_quantity", "400"}, {"current_quantity", 370}},
        {{"start_date", daysAgo(100)}, {"initial_quantity", 1}}},
       {"Bird batch analytics", "7.0% vs initial", "70 fewer than initial (snapshot)", "1000", "930", "active: 1",
        "unknown: 1", "By status",
        "Showing records whose primary date falls in the last 90 days (Apr 2, 2023 \u2013 Jun 30, 2023). 2 in window "
        "\u00b7 3 total on file (all pages loaded)."},
       {}},
      {"bird batches that grew",
       "/farms/5/bird-batches/analytics",
       "bird-batches",
       {{{"start_date", daysAgo(0)}, {"initial_quantity", 100}, {"current_quantity", 120}}},
       {"0.0% vs initial", "0 fewer than initial (snapshot)"},
       {}},
      {"incubator batches",
       "/farms/5/incubator-batches/analytics",
       "incubator-batches",
       {{{"set_date", daysAgo(10)}, {"number_of_eggs", 100}, {"eggs_hatched", 80}},
        {{"set_date", daysAgo(20)}, {"number_of_eggs", 100}, {"eggs_hatched", 65}, {"hatch_rate", 70}},
        {{"set_date", daysAgo(30)}, {"number_of_eggs", 50}, {"hatch_rate", 99}}},
       {"Incubator analytics", "Batches started", "3", "250", "145", "75.0%", "Avg hatch % (reported)"},
       {}},
      {"treatments",
       "/farms/5/health-treatments/analytics",
       "health-treatments",
       {{{"treatment_date", daysAgo(1)}, {"treatment_type", "vaccination"}},
        {{"treatment_date", daysAgo(2)}, {"treatment_type", "vaccination"}},
        {{"treatment_date", daysAgo(3)}}},
       {"Health & treatment analytics", "vaccination: 2", "other: 1", "By type", "Treatments"},
       {}},
      {"breeding without eggs",
       "/farms/5/breeding-records/analytics",
       "breeding-records",
       {{{"record_date", daysAgo(1)}, {"eggs_fertile", 0}}},
       {"Breeding analytics", "Eggs collected (sum)", "Fertile (sum)"},
       {"Fertility (window)"}},
      {"nothing in the window",
       "/farms/5/breeding-records/analytics",
       "breeding-records",
       {{{"record_date", daysAgo(120)}, {"eggs_collected", 5}}},
       {"No breeding records in this window.",
        "Showing records whose primary date falls in the last 90 days (Apr 2, 2023 \u2013 Jun 30, 2023). 0 in window "
        "\u00b7 1 total on file (all pages loaded)."},
       {"Records"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // The records have to be listed before the push, since opening the page starts the load.
    lists[c.collection] = c.records;
    engine::detach(app.router().pushAny(c.location));
    // This ending is common to the cases, the empty one too, so it marks the end of loading; only
    // then does a missing text mean that it is hidden.
    app.waitForContaining("total on file (all pages loaded).");
    for (const auto& text : c.shown) EXPECT_TRUE(shown(text)) << text;
    for (const auto& text : c.hidden) EXPECT_FALSE(shown(text)) << text;
    // Every record on file, without a window.
    auto sent = app.sent("GET", testing::kFarm + "/" + c.collection);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].queryParam("start_date"));
  }
}

TEST_F(AnalyticsPagesTest, ExtendedRecordsPeriods) {
  // At 100 days old the batch is outside the 90 days the page opens with, inside 1y and outside
  // 30d, so each tap must change the result.
  lists["bird-batches"] = {{{"start_date", daysAgo(100)}, {"initial_quantity", 10}, {"current_quantity", 10}}};
  engine::detach(app.router().pushAny("/farms/5/bird-batches/analytics"));
  app.waitFor("No batches started in this window.");
  app.tester.tap(engine::byText("1y"));
  app.waitForContaining("1 in window");
  expectShown({"0.0% vs initial", "Batches started"});
  app.tester.tap(engine::byText("30d"));
  app.waitForContaining("last 30 days");
  expectShown({"No batches started in this window."});
}

}  // namespace
}  // namespace hub::farm_analytics
