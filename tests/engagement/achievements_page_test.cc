/*
 * Opens the achievements page in the app harness against canned server answers and checks the
 * loading, filled, failed and empty views. Each test sets the answer first, then navigates,
 * retries or pulls, and waits for a text that only the new state shows. The request counts at the
 * end prove that a retry or a pull really fetched again.
 */
#include <gtest/gtest.h>

#include "tests/support/app_harness/app_harness.h"

namespace {

using nlohmann::json;
// The full path, as the fake server matches it; requestsTo is given the path without "/api/v1".
constexpr const char* kPath = "/api/v1/engagement/achievements";

TEST(AchievementsPage, LoadsThenShowsEveryBadgeAndTheShareEarned) {
  testsupport::AppHarness app("farmer");
  // Only the first badge counts as earned, since the third one's "true" is a string and not a
  // boolean: 1 of 3 is 33%.
  const json badges = json::array({{{"name", "First log"}, {"earned", true}, {"progress", 1}, {"target_value", 2}},
                                   {{"name", "Week streak"}, {"progress", 7.9}, {"target_value", 10}},
                                   {{"name", "Big flock"}, {"earned", "true"}}});
  // The delay keeps the request open long enough for the loading text to be seen.
  app.server.on("GET", kPath,
                [&](const auto&) { return testsupport::Reply::json(badges).after(std::chrono::milliseconds(300)); });
  app.go("/engagement/achievements");
  app.tester.expectText("Loading achievements…");
  app.waitForText("1 of 3 badges earned");
  app.tester.expectText("33%");
  // 7.9 is cut to 7; rounding would show 8/10.
  app.tester.expectText("7/10");
  app.tester.expectNoText("1/2");  // an earned badge shows no progress
}

TEST(AchievementsPage, FailuresShowTheErrorAndRetryFetchesAgain) {
  testsupport::AppHarness app("customer");
  app.server.onJson("GET", kPath, {{"detail", "Achievements are resting"}}, 503);
  app.go("/engagement/achievements");
  app.waitForText("Achievements are resting");
  app.server.onJson("GET", kPath, json::array({{{"name", "A"}}, 7}));  // one entry is not a badge
  app.tester.tap(engine::byText("Try Again"));
  // "Try Again" was on screen before the tap too, so the old message has to go before its presence
  // says anything about the second answer.
  app.tester.pumpUntil([&] { return !app.tester.exists(engine::byText("Achievements are resting")); });
  app.tester.expectText("Try Again");
  app.server.onJson("GET", kPath, json::array());
  app.tester.tap(engine::byText("Try Again"));
  app.waitForText("No achievements yet");
  // The first load and two retries.
  EXPECT_EQ(app.requestsTo("GET", "/engagement/achievements"), 3u);
}

}  // namespace

namespace {

TEST(AchievementsPage, TheShareRoundsHalfAwayAndABadgePastItsTargetShowsAFullBar) {
  testsupport::AppHarness app("farmer");
  app.server.onJson("GET", kPath,
                    json::array({{{"name", "First log"}, {"earned", true}},
                                 {{"name", "Week streak"}, {"earned", true}},
                                 {{"name", "Big flock"}, {"progress", 12}, {"target_value", 10}}}));
  app.go("/engagement/achievements");
  app.waitForText("2 of 3 badges earned");
  // 2 of 3 is 66.67%, which rounds up to 67%.
  app.tester.expectText("67%");
  app.tester.expectText("12/10");
  const auto bars = app.tester.findAll(engine::byKind(engine::PrimitiveKind::Progress));
  ASSERT_EQ(bars.size(), 2u);  // the summary's and the one badge not earned
  // The last bar belongs to the unearned badge: 12 / 10 is 1.2, held at 1.0, while the text keeps
  // 12/10. A bar without a value reads as -1 and fails.
  EXPECT_DOUBLE_EQ(app.tester.primitive(engine::byKind(engine::PrimitiveKind::Progress).last())
                       .props<engine::ProgressProps>()
                       .value.value_or(-1),
                   1.0);
}

TEST(AchievementsPage, TheEmptyViewCanBePulledToRefresh) {
  testsupport::AppHarness app("customer");
  app.server.onJson("GET", kPath, json::array());
  app.go("/engagement/achievements");
  app.waitFor("No achievements yet");
  // Has to be in place before the pull, which would otherwise fetch the empty list again.
  app.server.onJson("GET", kPath, json::array({{{"name", "First log"}, {"earned", true}}}));
  app.tester.pullToRefresh(engine::byText("No achievements yet"));
  app.waitFor("1 of 1 badges earned");
  EXPECT_EQ(app.requestsTo("GET", "/engagement/achievements"), 2u);
}

}  // namespace
