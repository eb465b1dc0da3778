/*
 * Covers the analytics building blocks: chart labels, grid and colours, money and percentage text,
 * card and legend layout, tolerant JSON conversions, and the reader that gathers paged farm items.
 * Chart and format tests call plain functions, while layout tests mount nodes in an engine Tester,
 * pump it and inspect the result. The paging tests share a fixture that points an ApiClient at a
 * FakeBackend; each scripts the server's answers, runs the fetch to its end and checks the items,
 * the number of requests or the error.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/network/api_client.h"
#include "core/storage/secret_store.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "kit_support.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/analytics/analytics_chart_style.h"
#include "shared/analytics/analytics_format.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"
#include "tests/support/fake_backend.h"

using namespace hub::analytics;
using nlohmann::json;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {
const hub::theme::ThemeDescription& light() { return *hub::theme::AppTheme::defaultTheme().lightTheme; }

// Returns the x positions that got a label, cut to whole numbers. The half steps are a trap: a
// label at 0.5 would add a second 0, and one at -1 or at count would add an index without a date,
// so the comparisons in the tests would fail.
std::vector<int> labelledIndices(int count) {
  std::vector<platform::DateTime> dates;
  for (int i = 0; i < count; ++i) dates.push_back(platform::DateTime::local(2024, 3, 1 + i));
  auto titles = analyticsChartTitles(light(), dates, count, 10);
  std::vector<int> out;
  // Every whole x the chart offers, plus the axis ends it always asks about.
  for (double x = -1; x <= count; x += 0.5)
    if (titles.bottom.label(x)) out.push_back(int(x));
  return out;
}
}  // namespace

// Up to 14 days each day has a label. Beyond that the expected steps equal the count divided by
// five, rounded up: 15 gives 3, 30 gives 6 and 31 gives 7, which keeps the axis at about five
// labels.
TEST(AnalyticsChart, BottomLabelsEveryStepOfDays) {
  EXPECT_EQ(analyticsBottomLabelStep(14), 1);
  EXPECT_EQ(analyticsBottomLabelStep(15), 3);
  EXPECT_EQ(analyticsBottomLabelStep(30), 6);
  EXPECT_EQ(analyticsBottomLabelStep(31), 7);
  EXPECT_EQ(labelledIndices(14).size(), 14u);
  EXPECT_EQ(labelledIndices(30), (std::vector<int>{0, 6, 12, 18, 24}));
  EXPECT_EQ(labelledIndices(31), (std::vector<int>{0, 7, 14, 21, 28}));
  EXPECT_TRUE(labelledIndices(0).empty());
}

TEST(AnalyticsChart, LabelsUseTheNumericMonthDayForm) {
  std::vector<platform::DateTime> dates = {platform::DateTime::local(2024, 3, 14),
                                           platform::DateTime::local(2024, 12, 1)};
  // Two dates give a step of 1, so both positions carry a label. The top of 37.5 is deliberately
  // not whole, to show how the left labels are cut.
  auto titles = analyticsChartTitles(light(), dates, 2, 37.5);
  auto bottom = titles.bottom.label(1);
  ASSERT_TRUE(bottom);
  EXPECT_EQ(bottom->text, "12/1");
  EXPECT_EQ(bottom->fontSize, 9);
  EXPECT_EQ(bottom->space, 6);
  EXPECT_EQ(bottom->colour, light().colorScheme.onSurfaceVariant.argb);
  EXPECT_EQ(titles.bottom.label(0)->text, "3/14");
  EXPECT_EQ(titles.bottom.reservedSize, 22);
  // Left labels are the value cut to a whole number, also at the axis top.
  EXPECT_EQ(titles.left.label(37.5)->text, "37");
  EXPECT_EQ(titles.left.reservedSize, 36);
  EXPECT_FALSE(titles.top.show);
  EXPECT_FALSE(titles.right.show);
}

// At 40 and 50 no interval is set. At 100 the left labels stand a quarter of the top apart (25)
// and the grid lines a fifth (20), so the two need not line up.
TEST(AnalyticsChart, IntervalsSwitchToQuartersAndFifthsAboveTheirThresholds) {
  EXPECT_FALSE(analyticsChartTitles(light(), {}, 0, 40).left.interval);
  EXPECT_EQ(analyticsChartTitles(light(), {}, 0, 100).left.interval, 25);
  EXPECT_FALSE(analyticsChartGrid(light(), 50).horizontalInterval);
  EXPECT_EQ(analyticsChartGrid(light(), 100).horizontalInterval, 20);
  auto grid = analyticsChartGrid(light(), 100);
  EXPECT_FALSE(grid.vertical);
  EXPECT_EQ(grid.colour, light().colorScheme.outline.withOpacity(0.2).argb);
  auto border = analyticsChartBorder(light());
  // The sides are bit flags, so this also proves that the top and right borders are off.
  EXPECT_EQ(border.sides, unsigned(platform::charts::kBorderLeft | platform::charts::kBorderBottom));
  EXPECT_EQ(border.colour, light().colorScheme.outline.withOpacity(0.3).argb);
}

TEST(AnalyticsFormat, MoneyPercentAndInsightColours) {
  // A missing amount shows a dash, while zero is a real amount and is printed. For a missing
  // change, further down, there is no text at all.
  EXPECT_EQ(formatAnalyticsMwk(std::nullopt), "—");
  EXPECT_EQ(formatAnalyticsMwk(0), "MWK 0");
  // Amounts are rounded to whole numbers and have no thousands separators, unlike the output of
  // formatMoney with its default pattern.
  EXPECT_EQ(formatAnalyticsMwk(1234.6), "MWK 1235");
  EXPECT_EQ(formatAnalyticsMwk(1234567), "MWK 1234567");
  EXPECT_EQ(formatChangePct(12.34), "+12.3% vs prior period");
  EXPECT_EQ(formatChangePct(0), "+0.0% vs prior period");
  EXPECT_EQ(formatChangePct(-4), "-4.0% vs prior period");
  // A small fall keeps its sign although it rounds to zero.
  EXPECT_EQ(formatChangePct(-0.04), "-0.0% vs prior period");
  EXPECT_FALSE(formatChangePct(std::nullopt));
  EXPECT_EQ(insightColorForType(light(), "warning"), engine::Color(0xFFFF7A00));
  EXPECT_EQ(insightColorForType(light(), "success"), engine::Color(0xFF2E7D32));
  // The type is matched with its exact case; anything unknown falls back to the theme's primary
  // colour.
  EXPECT_EQ(insightColorForType(light(), "Warning"), light().colorScheme.primary);
}

// The limits themselves belong to the narrower layout: 900 still gives two columns and 520 one,
// and only a width above them adds columns.
TEST(AnalyticsKpiWrap, ColumnsByAvailableWidth) {
  struct Case {
    double width;
    int columns;
  } cases[] = {{900, 2}, {900.5, 4}, {520, 1}, {520.5, 2}, {300, 1}, {1200, 4}};
  for (const auto& c : cases) EXPECT_EQ(analyticsKpiColumns(c.width), c.columns) << c.width;
  // Four columns leave three gaps of 12, which is the 36 taken off, so each card is 241 wide.
  EXPECT_DOUBLE_EQ(analyticsKpiChildWidth(1000), (1000 - 36) / 4.0);
  // Two columns leave one gap: (600 - 12) / 2 = 294.
  EXPECT_DOUBLE_EQ(analyticsKpiChildWidth(600), 294);

  engine::Tester tester;
  std::vector<engine::Node> cards;
  for (int i = 0; i < 3; ++i)
    cards.push_back(engine::make<AnalyticsKpiCard>(
        AnalyticsKpiCardProps{"egg", "Eggs " + std::to_string(i), std::to_string(i * 10), 0xFFFF7A00}));
  kit_test::mountThemed(tester, false,
                        engine::Center(engine::SizedBox(600, 400, engine::make<AnalyticsKpiWrap>(cards))));
  tester.pump();
  tester.pump();
  // At a width of 600 there are two columns, so the third card wraps and starts at the same x as
  // the first.
  EXPECT_DOUBLE_EQ(tester.rectOf(engine::byText("Eggs 0")).x, tester.rectOf(engine::byText("Eggs 2")).x);
  // The second card should start 294 + 12 = 306 to the right of the first; the looser bound of 290
  // does not pin the exact gap.
  EXPECT_GT(tester.rectOf(engine::byText("Eggs 1")).x, tester.rectOf(engine::byText("Eggs 0")).x + 290);
}

TEST(AnalyticsChartLegend, DashedSampleIsALine) {
  engine::Tester tester;
  kit_test::mountThemed(
      tester, true,
      engine::Column(
          {engine::make<AnalyticsChartLegend>(engine::Color(0xFF1565C0), "Forecast", false),
           engine::make<AnalyticsChartLegend>(engine::Color(0xFF2E7D32), "Optimistic / pessimistic", true)}));
  tester.pump();
  std::vector<std::pair<double, double>> samples;
  for (auto* e : tester.findAll(engine::byKind(engine::PrimitiveKind::Box))) {
    const auto& b = e->renderElement()->props<engine::BoxProps>();
    // Only boxes with both a colour and a width count as samples, which leaves out boxes that lack
    // either. A box without a height would show up as 0 and fail the comparison.
    if (b.color && b.width) samples.push_back({*b.width, b.height.value_or(0)});
  }
  EXPECT_EQ(samples, (std::vector<std::pair<double, double>>{{12, 12}, {16, 2}}));
}

// In these readers anything unreadable becomes 0, so a caller cannot tell a bad value from a real
// zero. Real numbers are cut towards zero, but text with a fraction is not cut: 7.9 gives 7, while
// "12.5" gives 0.
TEST(PagedReaders, TolerantConversions) {
  EXPECT_EQ(asInt(json()), 0);
  EXPECT_EQ(asInt(json(7)), 7);
  EXPECT_EQ(asInt(json(7.9)), 7);
  EXPECT_EQ(asInt(json(-7.9)), -7);
  EXPECT_EQ(asInt(json("12")), 12);
  EXPECT_EQ(asInt(json("12.5")), 0);
  EXPECT_EQ(asInt(json("12.0")), 0);
  EXPECT_EQ(asInt(json("1e3")), 0);
  EXPECT_EQ(asInt(json("abc")), 0);
  EXPECT_EQ(asInt(json(true)), 0);
  EXPECT_EQ(asDouble(json()), 0);
  EXPECT_EQ(asDouble(json(3)), 3.0);
  EXPECT_EQ(asDouble(json("12.5")), 12.5);
  EXPECT_EQ(asDouble(json("x")), 0);

  // Null does not throw; it gives the date 1970 as a local value.
  auto epoch = dateOnlyFromDynamic(json());
  EXPECT_EQ(epoch.year(), 1970);
  EXPECT_FALSE(epoch.isUtc());
  // A UTC time late in the day keeps its UTC calendar date.
  auto d = dateOnlyFromDynamic(json("2024-03-14T23:30:00Z"));
  EXPECT_EQ(d.year(), 2024);
  EXPECT_EQ(d.month(), 3);
  EXPECT_EQ(d.day(), 14);
  // The time is dropped and the UTC date becomes a local midnight. Converting to local time first
  // would turn this into the 15th in zones ahead of UTC.
  EXPECT_EQ(d.hour(), 0);
  EXPECT_FALSE(d.isUtc());
  EXPECT_EQ(dateOnlyFromDynamic(json("2024-02-29")).day(), 29);
  // Text that is present but is not a date throws, unlike null above.
  EXPECT_THROW(dateOnlyFromDynamic(json("yesterday")), std::invalid_argument);
  EXPECT_THROW(dateOnlyFromDynamic(json("2024-02-30")), std::invalid_argument);
}

namespace {

// Keeps secrets in a map, so the tests leave nothing in the platform's store. The methods are
// coroutines and take their strings by value, which keeps the arguments alive in the coroutine
// frame for as long as the task needs them.
class MemorySecrets : public hub::SecretStore {
 public:
  std::map<std::string, std::string> values;
  engine::Task<std::optional<std::string>> read(std::string key) override {
    auto it = values.find(key);
    if (it == values.end()) co_return std::nullopt;
    co_return it->second;
  }
  engine::Task<void> write(std::string key, std::string value) override {
    values[key] = value;
    co_return;
  }
  engine::Task<void> remove(std::string key) override {
    values.erase(key);
    co_return;
  }
};

// Builds count objects with consecutive ids starting at from. Pages built from different ranges
// hold different items, so a test can tell which pages were collected and which were repeated.
json objects(int from, int count) {
  json items = json::array();
  for (int i = 0; i < count; ++i) items.push_back({{"id", from + i}});
  return items;
}

class PagedFetchTest : public ::testing::Test {
 protected:
  // Declared before api so that it is destroyed after it; the client is released while its server
  // still exists.
  FakeBackend server;
  std::shared_ptr<hub::ApiClient> api;
  // The full path as the server sees it. fetch passes the path without /api/v1, so the handlers
  // match only if that prefix is added on the way.
  static constexpr const char* kPath = "/api/v1/farmers/farms/7/daily-logs";

  void SetUp() override {
    // The storage must be replaced before tokens are saved, or they would go to whatever store was
    // in use before.
    hub::TokenStorage::use(std::make_shared<MemorySecrets>(), nullptr);
    engine::runUntilComplete(hub::TokenStorage::saveTokens("access", 3600, "refresh", 30, true));
    api = std::make_shared<hub::ApiClient>(server.baseUrl());
  }
  // Answers page n with pages[n - 1] (an empty object past the end).
  void serve(std::vector<json> pages) {
    // The handler captures the pages by value because it runs after serve has returned.
    server.on("GET", kPath, [pages](const RecordedRequest& r) {
      size_t n = std::stoul(r.queryParam("page").value_or("1"));
      return Reply::json(n <= pages.size() ? pages[n - 1] : json::object());
    });
  }
  // Runs the coroutine to its end before returning. An error inside the task comes out of this
  // call, which the tests that expect a throw rely on.
  std::vector<json> fetch(hub::QueryParameters q = {}) {
    return engine::runUntilComplete(fetchAllPagedFarmItems(api, "/farmers/farms/7/daily-logs", std::move(q)));
  }
  size_t requests() { return server.requestsTo("GET", kPath).size(); }
};

}  // namespace

TEST_F(PagedFetchTest, StopsOnceTotalRecordsAreIn) {
  // 100 + 100 + 50 items meet the total of 250. The fourth page exists only to expose a reader
  // that goes on: its ids from 900 would show up in the result.
  serve({{{"items", objects(0, 100)}, {"total", 250}},
         {{"items", objects(100, 100)}, {"total", 250}},
         {{"items", objects(200, 50)}, {"total", 250}},
         {{"items", objects(900, 5)}, {"total", 250}}});
  auto items = fetch({{"start_date", "2024-01-01"}, {"end_date", "2024-01-31"}});
  EXPECT_EQ(items.size(), 250u);
  EXPECT_EQ(items.front()["id"], 0);
  EXPECT_EQ(items.back()["id"], 249);
  // Must stop the test on failure, because the next line reads the third request by index.
  ASSERT_EQ(requests(), 3u);
  const RecordedRequest third = server.requestsTo("GET", kPath)[2];
  EXPECT_EQ(third.queryParam("page"), "3");
  EXPECT_EQ(third.queryParam("page_size"), "100");
  // The caller's own parameters have to be repeated on later pages, not only on the first.
  EXPECT_EQ(third.queryParam("start_date"), "2024-01-01");
  EXPECT_EQ(third.queryParam("end_date"), "2024-01-31");
}

TEST_F(PagedFetchTest, PagesThatAddNothingNewEndTheWalk) {
  // Counted but never added: the total could never be met.
  server.on("GET", kPath, [](const RecordedRequest&) { return Reply::json({{"total", 5}, {"items", {1}}}); });
  EXPECT_TRUE(fetch().empty());
  EXPECT_EQ(requests(), 1u);

  // A server that ignores "page" hands out its first page again.
  server.clearRequests();
  server.on("GET", kPath, [](const RecordedRequest&) {
    return Reply::json({{"total", 1000}, {"items", objects(0, 100)}});
  });
  EXPECT_EQ(fetch().size(), 100u);
  // It takes a second request to notice the repetition; the repeated items are not added again.
  EXPECT_EQ(requests(), 2u);
}

TEST_F(PagedFetchTest, AWalkThatNeverMeetsItsTotalStopsAtThePageCap) {
  server.on("GET", kPath, [](const RecordedRequest& r) {
    int page = std::stoi(r.queryParam("page").value_or("1"));
    // Each page brings one new object and the total stays out of reach, so neither repetition nor
    // an empty page can end the walk. Only the page limit does, with one item per request.
    return Reply::json({{"total", 1000000000}, {"items", objects(page, 1)}});
  });
  EXPECT_EQ(fetch().size(), size_t(hub::analytics::kFarmItemsMaxPages));
  EXPECT_EQ(requests(), size_t(hub::analytics::kFarmItemsMaxPages));
}

TEST_F(PagedFetchTest, AnEmptyPageEndsTheWalkEarly) {
  // The total still promises 150 more items, but the empty page wins and what was gathered is
  // returned without an error.
  serve({{{"items", objects(0, 100)}, {"total", 250}}, {{"items", json::array()}, {"total", 250}}});
  EXPECT_EQ(fetch().size(), 100u);
  EXPECT_EQ(requests(), 2u);
}

TEST_F(PagedFetchTest, WithoutTotalOnlyTheFirstPageIsRead) {
  // The second page is on offer, so a reader that asked for it would return 200 items.
  serve({{{"items", objects(0, 100)}}, {{"items", objects(100, 100)}}});
  EXPECT_EQ(fetch().size(), 100u);
  EXPECT_EQ(requests(), 1u);
}

TEST_F(PagedFetchTest, KeepsOnlyObjectsAndCutsARealTotal) {
  // Entries that are not objects are dropped without failing the fetch. A real total such as 2.9
  // is accepted too, whereas a total sent as text fails in the next test.
  json mixed = objects(0, 2);
  mixed.push_back(5);
  mixed.push_back("text");
  mixed.push_back(nullptr);
  serve({{{"items", mixed}, {"total", 2.9}}});
  auto items = fetch();
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(requests(), 1u);
}

// A page that is no list is a failure the page can show, never an empty list.
TEST_F(PagedFetchTest, MalformedAnswersFail) {
  serve({{{"items", json::object()}, {"total", 3}}});
  EXPECT_ANY_THROW(fetch());
  serve({{{"items", objects(0, 1)}, {"total", "3"}}});
  EXPECT_ANY_THROW(fetch());
  // The bodies fail for different reasons: not JSON, cut short, numbers beyond the range of a
  // double, or JSON of the wrong shape. EXPECT_ANY_THROW leaves the error type open and requires
  // only that no list comes back.
  const std::pair<const char*, Reply> pages[] = {
      {"HTML page", Reply::bytes("<html><body>Sign in to the Wi-Fi</body></html>", "text/html")},
      {"cut JSON", Reply::bytes(R"({"items": [{"id": 1}, {"id")", "application/json")},
      {"number too large", Reply::bytes("1e400", "application/json")},
      {"total too large", Reply::bytes(R"({"items": [{"id": 1}], "total": 1e400})", "application/json")},
      {"JSON list", Reply::json(json::array({{{"id", 1}}}))},
      {"empty body", Reply::bytes("", "application/json")},
  };
  for (const auto& [name, reply] : pages) {
    SCOPED_TRACE(name);
    // Setting the route again replaces the handler from the previous round.
    server.on("GET", kPath, [reply](const RecordedRequest&) { return reply; });
    EXPECT_ANY_THROW(fetch());
  }
  // A bad second page fails the whole fetch, too.
  server.on("GET", kPath, [](const RecordedRequest& r) {
    if (r.queryParam("page") == "2") return Reply::bytes("<html></html>", "text/html");
    // A total of 300 after 100 items makes the reader ask for page 2, which is where the failure
    // waits.
    return Reply::json({{"items", objects(0, 100)}, {"total", 300}});
  });
  EXPECT_ANY_THROW(fetch());
}

TEST_F(PagedFetchTest, AFailedPageFailsTheWholeFetch) {
  server.on("GET", kPath, [](const RecordedRequest& r) {
    if (r.queryParam("page") == "2") return Reply::json({{"detail", "boom"}}, 500);
    return Reply::json({{"items", objects(0, 100)}, {"total", 300}});
  });
  // An HTTP 500 must arrive as ApiRequestError, and the 100 items already read are not returned as
  // a partial list.
  EXPECT_THROW(fetch(), hub::ApiRequestError);
}
