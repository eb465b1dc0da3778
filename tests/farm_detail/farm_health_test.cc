/*
 * Checks the rules that turn typed health readings into a request body, and the pages that list
 * and create those metrics. The rule tests call the functions directly with texts and numbers. The
 * page tests drive a FarmDetailApp against a fake server: answers are registered first, then the
 * page is opened, then the test types, taps and waits before it reads the router location and the
 * recorded requests. Each page test, and each case in a loop of them, builds its own app, so no
 * answer, text or request carries over.
 */
#include <gtest/gtest.h>

#include "features/farm_detail/data/health_metric_values.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "tests/farm_detail/farm_detail_app.h"

namespace hub::farm_detail_test {
namespace {

using engine::byFieldLabel;
using engine::byText;
using farm_detail::healthMetricBody;
using farm_detail::healthScoreError;

constexpr const char* kMetrics = "/api/v1/farmers/farms/5/health-metrics";

// An empty text passes because a metric may be saved without a score. Both limits are allowed, 0
// and 100, and decimals count: 79.9 passes while 100.5 is refused.
TEST(HealthMetricRules, ScoreMustBeANumberFrom0To100) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {{"", true}, {"0", true}, {"100", true}, {"79.9", true}, {"100.5", false}, {"-1", false}, {"abc", false}};
  // An accepted text yields no error, so the negated result is true exactly when the score is
  // allowed.
  for (const auto& c : cases) EXPECT_EQ(!healthScoreError(c.text), c.accepted) << c.text;
  EXPECT_EQ(healthScoreError("101"), "Score must be between 0 and 100");
}

// An empty text means something different by field: a measurement becomes null, not measured,
// while an incident count becomes 0, none seen.
TEST(HealthMetricRules, BodyTurnsTheTextsIntoNumbersNullsAndZeros) {
  const auto when = platform::DateTime::local(2025, 3, 5, 14, 30);
  const json empty = healthMetricBody(5, when, {});
  EXPECT_EQ(empty, (json{{"farm_id", 5},
                         {"metric_date", "2025-03-05T14:30:00.000"},
                         {"soil_ph", nullptr},
                         {"soil_moisture", nullptr},
                         {"temperature", nullptr},
                         {"humidity", nullptr},
                         {"pest_incidents", 0},
                         {"disease_incidents", 0},
                         {"crop_health_score", nullptr}}));
  // The texts stand in the order pH, moisture, temperature, humidity, pest incidents, disease
  // incidents, score. So "x" lands on the moisture and "2.5" on the pest count.
  const json typed = healthMetricBody(5, when, {"6.5", "x", "24", "", "2.5", "3", "80"});
  EXPECT_EQ(typed["soil_ph"], 6.5);
  EXPECT_TRUE(typed["soil_moisture"].is_null()) << "not a number";
  EXPECT_EQ(typed["temperature"], 24.0);
  // A count that cannot be read goes to null and not to 0, which keeps it apart from an empty one.
  // It is not rounded or cut to 2 either.
  EXPECT_TRUE(typed["pest_incidents"].is_null()) << "2.5 is no count";
  EXPECT_EQ(typed["disease_incidents"], 3);
  EXPECT_EQ(typed["crop_health_score"], 80.0);
}

// The bands begin at 80 and at 60, and each holds its lower limit. The score is compared
// unrounded: 79.9 shares the band of 60 although it would round to 80.
TEST(HealthMetricRules, ScoreBands) {
  EXPECT_EQ(farm_detail::healthScoreBandColor(80), engine::Color(0xFF2E7D32));
  EXPECT_EQ(farm_detail::healthScoreBandColor(79.9), engine::Color(0xFFE65100));
  EXPECT_EQ(farm_detail::healthScoreBandColor(60), engine::Color(0xFFE65100));
  EXPECT_EQ(farm_detail::healthScoreBandColor(59.9), engine::Color(0xFFC62828));
}

// The Health tab of farm 5 for its owner.
void openHealthTab(FarmDetailApp& f) {
  // Only the farm and its dashboard are answered here. The caller must register its answer for
  // kMetrics before the call, since tapping the tab is what asks for the metrics.
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5", {{"id", 5}, {"farmer_id", 1}, {"name", "Chikondi Layers"}});
  f.app.server.onJson("GET", "/api/v1/farmers/farms/5/dashboard", json::object());
  f.app.go("/farms/5");
  f.app.waitForText("Health");
  f.app.tester.tap(byText("Health"));
}

TEST(FarmHealthTab, ListsTheMetricsWithTheChipsTheyHave) {
  FarmDetailApp f("farmer");
  // The two metrics carry different readings on purpose: the first has no temperature, the second
  // has nothing but one, so a chip drawn for an absent reading would show up.
  f.app.server.onJson("GET", kMetrics,
                      {{"items",
                        {{{"metric_date", "2025-03-05T00:00:00"},
                          {"crop_health_score", 85},
                          {"soil_ph", 6.0},
                          {"humidity", 55},
                          {"pest_incidents", 4}},
                         {{"metric_date", "2025-02-01T00:00:00"}, {"temperature", 23.5}}}}});
  openHealthTab(f);
  f.app.waitForText("Mar 05, 2025");
  for (const char* text : {"Score: 85", "pH: 6.0", "Humidity: 55%", "Feb 01, 2025", "Temp: 23.5\u00B0C"})
    f.app.tester.expectText(text);
  // One score chip for two metrics shows that the second, which has no score, gets no chip instead
  // of an empty or zero one.
  EXPECT_EQ(f.app.tester.count(engine::byTextContaining("Score: ")), 1);
  f.app.tester.expectNoText("Moisture: ");
}

TEST(FarmHealthTab, EmptyListOffersTheFormAndAFailureSaysSo) {
  FarmDetailApp f("farmer");
  // An answer without "items" counts as an empty list, not as a failure.
  f.app.server.onJson("GET", kMetrics, json::object());
  openHealthTab(f);
  f.app.waitForText("No health metrics yet");
  f.app.tester.tap(byText("Add Health Metric"));
  f.app.waitForText("Save Health Metric");
  EXPECT_EQ(f.app.router().location(), "/farms/5/health/new");
  f.app.router().pop();
  f.settle();
  // The later answer takes the place of the earlier one for the same path. Going to another tab
  // and back makes the Health tab load again, which is how the 500 reaches it.
  f.app.server.onJson("GET", kMetrics, {{"detail", "down"}}, 500);
  f.app.tester.tap(byText("Overview"));
  f.settle();
  f.app.tester.tap(byText("Health"));
  f.app.waitForText("Failed to load health metrics");
  f.app.tester.expectNoText("Try Again");
}

TEST(CreateFarmHealthMetricPage, SavesTheMetricAndCloses) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("POST", kMetrics, {{"id", 9}});
  f.open("/farms/5/health/new");
  f.app.waitForText("Add Health Metric");
  f.app.tester.enterText(byFieldLabel("Soil pH"), "6.5");
  f.app.tester.enterText(byFieldLabel("Pest Incidents"), "2");
  f.app.tester.enterText(byFieldLabel("Crop Health Score (0-100)"), "100");
  f.app.tester.tap(byText("Save Health Metric"));
  f.app.waitForText("Health metric saved successfully");
  f.settle();
  // Nothing here taps a back button, so the location shows that a successful save leaves the form
  // by itself.
  EXPECT_EQ(f.app.router().location(), "/start-page");
  const auto sent = f.app.server.requestsTo("POST", kMetrics);
  // The assertion ends the test when the count is wrong, because sent[0] below needs an element to
  // read.
  ASSERT_EQ(sent.size(), 1u);
  const json body = sent[0].json();
  EXPECT_EQ(body["farm_id"], 5);
  EXPECT_EQ(body["soil_ph"], 6.5);
  EXPECT_EQ(body["pest_incidents"], 2);
  // The disease field was left empty, so the whole path from form to request gives 0 here, as the
  // body rule does.
  EXPECT_EQ(body["disease_incidents"], 0);
  EXPECT_EQ(body["crop_health_score"], 100.0);
  // No date was picked, so the form's own default goes out. Its value depends on the clock, and
  // the test only asks that it parses as an ISO date.
  ASSERT_TRUE(platform::DateTime::parseIso(body["metric_date"].get<std::string>()));
}

TEST(CreateFarmHealthMetricPage, ADoubleClickAndAPressWhileItSavesSendOneMetric) {
  FarmDetailApp f("farmer");
  // The handler captures this flag by reference and holds the reply back until it turns true,
  // which keeps the form in its saving state for as long as the test needs.
  bool released = false;
  f.app.server.on("POST", kMetrics, [&](const testsupport::RecordedRequest&) {
    return testsupport::Reply::json({{"id", 9}}).until([&] { return released; });
  });
  f.open("/farms/5/health/new");
  f.app.waitForText("Add Health Metric");
  f.app.tester.tapTwice(byText("Save Health Metric"));
  // The first request must have arrived before the next press, or that press might not fall within
  // the save.
  f.app.waitUntil([&] { return f.app.server.requestsTo("POST", kMetrics).size() == 1; });
  f.app.tester.tapWhileBusy(byText("Save Health Metric"));
  released = true;
  f.app.waitForText("Health metric saved successfully");
  // The count is read again after the save has finished, so a second request from either the
  // double tap or the busy press would be included.
  EXPECT_EQ(f.app.server.requestsTo("POST", kMetrics).size(), 1u);
}

TEST(CreateFarmHealthMetricPage, RefusesABadScoreAndKeepsTheFormAfterAFailure) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("POST", kMetrics, {{"detail", "rejected"}}, 422);
  f.open("/farms/5/health/new");
  f.app.waitForText("Add Health Metric");
  f.app.tester.enterText(byFieldLabel("Crop Health Score (0-100)"), "100.5");
  f.app.tester.tap(byText("Save Health Metric"));
  // A refused form sends nothing, so there is no answer to wait for; the test lets the page settle
  // and then looks for the error text.
  f.settle();
  f.app.tester.expectText("Score must be between 0 and 100");
  EXPECT_EQ(f.app.server.requestsTo("POST", kMetrics).size(), 0u);
  // The new text replaces the old one. 70 passes the form's own check, so this time the request
  // goes out and meets the 422.
  f.app.tester.enterText(byFieldLabel("Crop Health Score (0-100)"), "70");
  f.app.tester.tap(byText("Save Health Metric"));
  f.app.tester.pumpUntil([&] { return f.app.tester.exists(engine::byTextContaining("Error: ")); });
  // After a failed save the form must still be open with its text and a usable button, so the user
  // can try again without typing everything anew.
  EXPECT_EQ(f.app.router().location(), "/farms/5/health/new");
  EXPECT_EQ(f.app.tester.fieldText(byFieldLabel("Crop Health Score (0-100)")), "70");
  EXPECT_TRUE(f.app.tester.isEnabled(byText("Save Health Metric")));
}

// The cases cover a decimal comma, a unit typed after the number, plain words, and counts that are
// fractional or negative. Unlike healthMetricBody, which turns an unreadable text into null, the
// form stops before anything is sent.
TEST(CreateFarmHealthMetricPage, ATextThatIsNoNumberIsRefusedUnderItsFieldAndNothingIsSent) {
  struct Case {
    const char* label;
    const char* text;
  } cases[] = {{"Soil pH", "abc"},           {"Soil pH", "6,5"},
               {"Soil Moisture (%)", "wet"}, {"Pest Incidents", "2.5"},
               {"Pest Incidents", "-1"},     {"Disease Incidents", "two"},
               {"Humidity (%)", "55%"},      {"Temperature (\u00B0C)", "x"}};
  for (const auto& c : cases) {
    // Every case runs the same expectations, so the trace is what tells which field and text
    // failed.
    SCOPED_TRACE(std::string(c.label) + " = " + c.text);
    FarmDetailApp f("farmer");
    f.app.server.onJson("POST", kMetrics, {{"id", 9}});
    f.open("/farms/5/health/new");
    f.app.waitForText("Add Health Metric");
    f.app.tester.enterText(byFieldLabel(c.label), c.text);
    f.app.tester.tap(byText("Save Health Metric"));
    f.settle();
    f.app.tester.expectText("Invalid number");
    // Exactly one message means that the other fields, left empty, are not marked as well.
    EXPECT_EQ(f.app.tester.count(byText("Invalid number")), 1);
    EXPECT_EQ(f.app.server.requestsTo("POST", kMetrics).size(), 0u);
    EXPECT_EQ(f.app.router().location(), "/farms/5/health/new");
  }
  // Mended, the texts go as their numbers.
  FarmDetailApp f("farmer");
  f.app.server.onJson("POST", kMetrics, {{"id", 9}});
  f.open("/farms/5/health/new");
  f.app.waitForText("Add Health Metric");
  f.app.tester.enterText(byFieldLabel("Soil pH"), "6,5");
  f.app.tester.tap(byText("Save Health Metric"));
  f.settle();
  // The same form is used again after its refusal. The spaces around the number are ignored, so "
  // 6.5 " is sent as 6.5.
  f.app.tester.enterText(byFieldLabel("Soil pH"), " 6.5 ");
  f.app.tester.enterText(byFieldLabel("Pest Incidents"), "2");
  f.app.tester.tap(byText("Save Health Metric"));
  f.app.waitForText("Health metric saved successfully");
  const auto sent = f.app.server.requestsTo("POST", kMetrics);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json()["soil_ph"], 6.5);
  EXPECT_EQ(sent[0].json()["pest_incidents"], 2);
}

TEST(CreateFarmHealthMetricPage, DatePickerOffersDaysFrom2020ToToday) {
  FarmDetailApp f("farmer");
  f.app.server.onJson("POST", kMetrics, {{"id", 9}});
  f.open("/farms/5/health/new");
  f.app.waitForText("Add Health Metric");
  f.app.tester.tap(byFieldLabel("Metric Date *"));
  f.settle();
  // The last day on offer moves with the clock, so the first day past it is worked out at run
  // time, while the day before the range is fixed at 2019-12-31.
  const auto tomorrow = platform::DateTime::now().addDays(1);
  for (engine::CalendarDate outside :
       {engine::CalendarDate{2019, 12, 31}, engine::CalendarDate{tomorrow.year(), tomorrow.month(), tomorrow.day()}})
    f.app.tester.pickDate(engine::byKind(engine::PrimitiveKind::DatePicker), outside);  // not offered: ignored
  f.app.tester.tap(byText("OK"));
  f.settle();
  // Both picks were ignored, so OK confirms the date the picker opened with, which is today.
  EXPECT_EQ(f.app.tester.fieldText(byFieldLabel("Metric Date *")),
            platform::formatDate(platform::DateTime::now(), "yyyy-MM-dd"));
  f.app.tester.tap(byFieldLabel("Metric Date *"));
  f.settle();
  // The first day of the range is itself allowed.
  f.app.tester.pickDate(engine::byKind(engine::PrimitiveKind::DatePicker), {2020, 1, 1});
  f.app.tester.tap(byText("OK"));
  f.settle();
  EXPECT_EQ(f.app.tester.fieldText(byFieldLabel("Metric Date *")), "2020-01-01");
  f.app.tester.tap(byText("Save Health Metric"));
  f.app.waitForText("Health metric saved successfully");
  // A picked day is sent as its midnight, with no time of day taken from the clock.
  EXPECT_EQ(f.app.server.requestsTo("POST", kMetrics)[0].json()["metric_date"], "2020-01-01T00:00:00.000");
}

}  // namespace
}  // namespace hub::farm_detail_test
