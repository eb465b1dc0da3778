// The general farm logs list against the fake back end: every page is read.

#include <gtest/gtest.h>

#include "tests/farm_detail/farm_detail_app.h"

namespace hub::farm_detail_test {
namespace {

using engine::byText;
using testsupport::RecordedRequest;
using testsupport::Reply;

constexpr const char* kLogs = "/api/v1/farmers/farms/5/logs";

TEST(FarmLogsListPage, ReadsEveryPageSoTheOldestLogsShowToo) {
  FarmDetailApp f("farmer");
  // The window is tall enough to hold all 101 logs at once, so they can be counted without
  // scrolling.
  f.app.tester.setWindowSize({1280, 40000});
  f.app.server.on("GET", kLogs, [](const RecordedRequest& r) {
    json items = json::array();
    // The first page is full with 100 logs and the second holds the one that remains, which makes
    // up the total of 101.
    if (r.queryParam("page") == "1")
      for (int i = 0; i < 100; ++i)
        items.push_back({{"id", 200 - i}, {"log_date", "2024-05-10"}, {"weather_conditions", "Sunny"}});
    else if (r.queryParam("page") == "2")
      items.push_back({{"id", 1}, {"log_date", "2023-01-02"}, {"weather_conditions", "First rains"}});
    return Reply::json({{"items", items}, {"total", 101}});
  });
  f.app.go("/farms/5/logs");
  f.app.waitForText("Weather: First rains");
  EXPECT_EQ(f.app.tester.count(byText("Weather: Sunny")), 100);
  const auto pages = f.app.server.requestsTo("GET", kLogs);
  // Two requests and no third: 100 + 1 reaches the total, so reading stops there.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].queryParam("page"), "1");
  EXPECT_EQ(pages[1].queryParam("page"), "2");
  EXPECT_EQ(pages[0].queryParam("page_size"), "100");
}

TEST(FarmLogsListPage, AFailedLaterPageFailsTheListRatherThanCuttingItShort) {
  FarmDetailApp f("farmer");
  f.app.server.on("GET", kLogs, [](const RecordedRequest& r) {
    // The first page reports 150 logs but brings 100, so a second page has to be asked for, and
    // that one fails.
    if (r.queryParam("page") != "1") return Reply::json({{"detail", "down"}}, 500);
    json items = json::array();
    for (int i = 0; i < 100; ++i) items.push_back({{"id", 200 - i}, {"log_date", "2024-05-10"}});
    return Reply::json({{"items", items}, {"total", 150}});
  });
  f.app.go("/farms/5/logs");
  f.app.waitForText("Failed to load logs");
  // The logs of the good first page must not show, since a shortened list would look like a
  // complete one.
  f.app.tester.expectNoText("May 10, 2024");
}

}  // namespace
}  // namespace hub::farm_detail_test
