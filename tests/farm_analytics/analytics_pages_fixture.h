#pragma once
// The analytics pages of farm 5 on the daily logs' fake back end (range
// filter and paging) plus the paged record lists and the feed-lot aggregate
// those pages read; page tests run in the app's router on the tester's clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/daily_logs/daily_log_fixture.h"

namespace hub::farm_analytics::testing {

using nlohmann::json;
using platform::DateTime;
using testsupport::RecordedRequest;
using testsupport::Reply;

inline const std::string kFarm = "/farmers/farms/5";

// The fake back end of farm 5's records: the daily logs, the paged lists
// (`lists`, by collection) and the feed-lot aggregate (no lots).
class AnalyticsBackendTest : public daily_logs::testing::DailyLogTest {
 protected:
  void serveRecords() {
    keepLogs(5);
    for (const char* collection :
         {"feed-records", "bird-batches", "incubator-batches", "health-treatments", "breeding-records"})
      servePaged(collection);
    serveAggregate(json::object());
  }

  static std::string date(int month, int day, int year = 2023) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT00:00:00", year, month, day);
    return text;
  }
  // The day `days` before 30 June 2023.
  static std::string daysAgo(int days) {
    const DateTime d = DateTime::local(2023, 6, 30).addDays(-days);
    return date(d.month(), d.day(), d.year());
  }

  void logOn(const std::string& day, json fields) {
    fields["log_date"] = day;
    fields["id"] = nextId++;
    stored.push_back(std::move(fields));
  }

  // The records of each paged list under the farm, served by "page" and
  // "page_size" with their "total"; the window is never filtered here.
  std::map<std::string, std::vector<json>> lists;
  void servePaged(const std::string& collection) {
    server.on("GET", "/api/v1" + kFarm + "/" + collection, [this, collection](const RecordedRequest& r) {
      // The feed records of a window ("start_date" to "end_date") by the
      // date their "feed_date" starts with; the other lists whole.
      std::vector<json> items;
      const auto from = r.queryParam("start_date"), to = r.queryParam("end_date");
      for (const auto& item : lists[collection]) {
        const std::string day = item.value("feed_date", std::string()).substr(0, 10);
        if (!from || !to || (day >= from->substr(0, 10) && day <= to->substr(0, 10))) items.push_back(item);
      }
      const size_t size = std::stoul(r.queryParam("page_size").value_or("20"));
      const size_t first = (std::stoul(r.queryParam("page").value_or("1")) - 1) * size;
      json page = json::array();
      for (size_t i = first; i < items.size() && i < first + size; ++i) page.push_back(items[i]);
      return Reply::json({{"items", page}, {"total", items.size()}});
    });
  }

  void serveAggregate(json body, int status = 200) {
    server.on("GET", "/api/v1" + kFarm + "/feed-lots/aggregate",
              [body = std::move(body), status](const RecordedRequest&) {
                if (status != 200) return Reply::json({{"detail", "Aggregate unavailable"}}, status);
                return Reply::json(body);
              });
  }
};

// The pages in the app's router over its start page, on the tester's clock at
// 30 June 2023.
class AnalyticsPagesTest : public AnalyticsBackendTest {
 protected:
  void SetUp() override {
    app.tester.setWindowSize({1280, 4000});
    setNow(DateTime::local(2023, 6, 30, 10));
    serveRecords();
    app.go(daily_logs::testing::kStartPage);
    AnalyticsBackendTest::SetUp();
  }

  // Earlier than the harness's clock, so the stored session stays valid.
  void setNow(const DateTime& moment) {
    app.tester.clock().setNow(engine::TimePoint(engine::Millis(moment.millisecondsSinceEpoch())));
  }

  // Pushes `location` over the start page and waits for `text`.
  void show(const std::string& location, const std::string& text) {
    engine::detach(app.router().pushAny(location));
    app.waitFor(text);
  }
  bool shown(const std::string& text) { return app.tester.exists(engine::byText(text)); }
  void expectShown(std::initializer_list<std::string> texts) {
    for (const auto& text : texts) EXPECT_TRUE(shown(text)) << text;
  }
  void expectHidden(std::initializer_list<std::string> texts) {
    for (const auto& text : texts) EXPECT_FALSE(shown(text)) << text;
  }
  // Back to the start page with every page's data dropped.
  void reset() {
    app.go(daily_logs::testing::kStartPage);
    app.settle();
    server.clearRequests();
  }
};

}  // namespace hub::farm_analytics::testing
