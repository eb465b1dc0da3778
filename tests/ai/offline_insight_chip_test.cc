/*
 * Puts the insight chip on a small page and checks what it shows, where a tap leads and when it
 * stays hidden. Rows are cached first, then showChip() builds the routes, and the chip loads its
 * insight in the background. Tests that expect a headline wait for its text; tests that expect
 * none wait a fixed time.
 */
#include "features/ai/presentation/widgets/offline_insight_chip.h"

#include <chrono>

#include "ai_cache_fixture.h"
#include "platform/routing/ui/router_view.h"

namespace hub::ai::testing {
namespace {

using engine::byText;

// The chip on a page of its own, beside a stand-in for the insights page.
class OfflineInsightChipTest : public AiCacheTest {
 protected:
  // The route builder reads this member on each build, so rebuilds pass the chip the same list
  // object until showChip() replaces it.
  std::shared_ptr<const InsightFarmIds> farms;

  void showChip(std::vector<std::int64_t> ids) {
    farms = std::make_shared<const InsightFarmIds>(ids.begin(), ids.end());
    app.showRoutes({platform::route("/",
                                    [this](engine::BuildContext&, const platform::RouteState&) {
                                      return engine::Node(engine::Scaffold(
                                          {.body = engine::Column(
                                               {engine::Text("Today"), engine::make<OfflineInsightChip>(farms)})}));
                                    }),
                    platform::route("/ai-tools/farms/:id/insights",
                                    [](engine::BuildContext&, const platform::RouteState& s) {
                                      // Prints the location, so a test can read which farm the tap
                                      // opened.
                                      return engine::Node(engine::Text("at " + s.location));
                                    })},
                   "/");
    app.settle();
  }
  // The chip's reads run on the database's worker: a test that expects
  // nothing gives them time to answer first.
  void letTheLoadFinish() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // Pumping instead of sleeping keeps the main loop running, so an answer from the worker can
    // reach the chip.
    app.tester.pumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    app.settle();
  }
};

TEST_F(OfflineInsightChipTest, ShowsTheHeadlineAndOpensTheFarmsInsights) {
  for (int day = 0; day < 10; ++day) cache(log(4, day, 10, day == 0 ? 7 : 0));  // gap, then mortality
  showChip({2, 4});
  app.waitFor("Logging consistency");
  EXPECT_FALSE(app.tester.exists(byText("Mortality rate")));
  app.tester.tap(byText("Logging consistency"));
  app.settle();
  // Farm 2 comes first but has no logs, so both the headline and the link belong to farm 4.
  EXPECT_TRUE(app.tester.exists(byText("at /ai-tools/farms/4/insights")));
}

TEST_F(OfflineInsightChipTest, NothingForNoFarmsOrWhenOnlyASixthFarmHasLogs) {
  // One date in 30 is 3% coverage, so this farm would show the very headline checked for below if
  // it were looked at.
  cache(log(6, 0, 10));
  showChip({});
  letTheLoadFinish();
  // Shows that the page was built, so the missing headline is not just a blank screen.
  EXPECT_TRUE(app.tester.exists(byText("Today")));
  EXPECT_FALSE(app.tester.exists(byText("Logging consistency")));
  showChip({1, 2, 3, 4, 5, 6});
  letTheLoadFinish();
  EXPECT_FALSE(app.tester.exists(byText("Logging consistency")));
}

TEST_F(OfflineInsightChipTest, AFailedLocalReadLeavesTheChipHidden) {
  for (int day = 0; day < 10; ++day) cache(log(4, day, 10, day == 0 ? 7 : 0));
  // Dropped only after the rows are in: the same data shows a headline in the first test, so here
  // the failed read is what hides it.
  app.sql("DROP TABLE daily_farm_logs");
  showChip({4});
  letTheLoadFinish();
  EXPECT_TRUE(app.tester.exists(byText("Today")));
  EXPECT_FALSE(app.tester.exists(byText("Logging consistency")));
}

}  // namespace
}  // namespace hub::ai::testing
