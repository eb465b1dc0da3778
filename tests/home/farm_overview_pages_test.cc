// The multi-farm overview and the farmer's reputation against the fake back end.

#include <gtest/gtest.h>

#include "core/theme/theme_mode_notifier.h"
#include "home_test_support.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::home_test {
namespace {

using namespace engine;
using Json = nlohmann::json;

// Both pages are opened through the router with the server's answer scripted first. The heading
// follows farm_count, which is 5 although the list has three entries, and the entries leave out
// different fields to bring out the defaults.
TEST(MultiFarmOverview, FiveFarmsCountedThreeListedAndATileOpensItsFarm) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", "/api/v1/farmers/farms/overview",
                    {{"farm_count", 5},
                     {"aggregate", {{"eggs_last_7d", 1200}, {"pending_tasks", 4}}},
                     {"farms", {{{"farm_id", 7}}, {{"farm_id", 8}, {"farm_name", "Hill"}}, {{"farm_name", "No id"}}}}});
  app.go("/farms/overview");
  app.waitForText("5 farms");
  app.tester.expectText("1200");
  // The aggregate has no average health, which shows as a dash, unlike a missing count, which
  // shows as 0.
  app.tester.expectText("\u2014");
  // The first entry has nothing but farm_id 7, so its name falls back to "Farm" and the whole
  // subtitle to defaults.
  app.tester.expectText("No location \u00b7 0 eggs (7d) \u00b7 0 tasks \u00b7 health \u2014");
  EXPECT_EQ(app.tester.count(byText("Farm")), 2);              // the strip's chip and the tile
  EXPECT_THROW(app.tester.tap(byText("No id")), TesterError);  // no id: the tile takes no tap
  // The chip comes before the tile, so last() picks the tile.
  app.tester.tap(byText("Farm").last());
  pumpUntilOrFail(
      app, [&] { return !app.router().isNavigating(); }, "navigation");
  EXPECT_EQ(app.router().location(), "/farms/7");
}

TEST(MultiFarmOverview, AFailureShowsItsTextAndRetryLoadsTheOverview) {
  testsupport::AppHarness app("farmer");
  // The request itself succeeds; it is the array in place of an object that the page refuses and
  // reports.
  app.server.onJson("GET", "/api/v1/farmers/farms/overview", Json::array());
  app.go("/farms/overview");
  app.waitForText("The overview answer is not a JSON object");
  // Without farm_count the heading counts the list, and one entry gives "1 farms" with the plural
  // kept.
  app.server.onJson("GET", "/api/v1/farmers/farms/overview", {{"farms", {{{"farm_id", 3}, {"farm_name", "Lake"}}}}});
  app.tester.tap(byText("Try Again"));
  app.waitForText("1 farms");
  app.tester.expectText("Lake");
  EXPECT_FALSE(app.tester.exists(byText("The overview answer is not a JSON object")));
}

TEST(FarmerReputation, ShowsTheScoresAndAsksOncePerOpening) {
  testsupport::AppHarness app("farmer");
  // 79.6 is shown rounded as "80", but the band is chosen from the unrounded score, which is below
  // 80 and therefore "Good".
  app.server.onJson("GET", "/api/v1/farmers/reputation",
                    {{"overall_score", 79.6}, {"quality_score", 40}, {"total_orders", 12}, {"cancelled_orders", 1}});
  app.go("/farms/reputation");
  app.waitForText("Overall Reputation");
  app.tester.expectText("80");
  app.tester.expectText("Good");
  app.tester.expectText("12");
  app.tester.expectText("Positive Reviews");
  // Rebuilds (a resize, a theme change) do not ask again.
  app.tester.setWindowSize({800, 700});
  app.tester.pump();
  app.container().notifier(theme::themeModeProvider).toggleTheme();
  app.tester.pump(std::chrono::milliseconds(300));
  // The count covers the whole test, so a request from the opening, the resize or the theme change
  // would add to it.
  EXPECT_EQ(app.requestsTo("GET", "/farmers/reputation"), 1u);
}

TEST(FarmerReputation, AnEmptyAnswerShowsZerosAndAFailureRetries) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", "/api/v1/farmers/reputation", {{"detail", "down"}}, 503);
  app.go("/farms/reputation");
  app.waitForText("Failed to load reputation");
  // The answer is swapped before the tap, because the retry asks at once. With no fields every
  // score is 0, which falls in the lowest band.
  app.server.onJson("GET", "/api/v1/farmers/reputation", Json::object());
  app.tester.tap(byText("Try Again"));
  app.waitForText("Needs Improvement");
  EXPECT_GE(app.tester.count(byText("0")), 8);  // the ring, three bars, four tiles
  // One request came from the opening and one from the retry.
  EXPECT_EQ(app.requestsTo("GET", "/farmers/reputation"), 2u);
}

}  // namespace
}  // namespace hub::home_test
