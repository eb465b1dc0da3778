/*
 * Shows the farm page and the dashboard in a real GTK window and takes a screenshot of each view.
 * serveFarm fills the fake server before the window is mounted; the test then moves from view to
 * view, each time waiting for a label that belongs to the view before it calls shoot. Screenshots
 * are checked only for having been written and for not being blank, and every view must also pass
 * the fixture's reachability check. At the end a tile is pressed through its accessible to see
 * that it navigates.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "platform/intl/date_time.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"

namespace {

using namespace engine;
using Json = nlohmann::json;
using platform::DateTime;

// The farm's answers: the farm, its dashboard, two weeks of daily logs and
// two health metrics.
void serveFarm(testsupport::FakeBackend& server) {
  server.onJson("GET", "/api/v1/farmers/farms/5",
                {{"id", 5},
                 {"farmer_id", 1},
                 {"name", "Chikondi Layers"},
                 {"status", "active"},
                 {"location", "Dedza"},
                 {"total_area", 12.5},
                 {"latitude", -14.38},
                 {"longitude", 34.33},
                 {"established_date", "2019-06-01T00:00:00"},
                 {"description", "Two layer houses and a brooder."}});
  server.onJson("GET", "/api/v1/farmers/farms/5/dashboard",
                {{"farm_health", {{"overall_score", 82.4}, {"logging_consistency", 91}}},
                 {"reliability_score", 88},
                 {"active_batches", 3},
                 {"pending_tasks", 4},
                 {"missed_logs", 1},
                 {"current_streak", 12},
                 {"egg_production",
                  {{"total_eggs_collected", 18240},
                   {"total_eggs_sold", 15100},
                   {"total_eggs_stored", 640},
                   {"rolling_7_days", 204.6}}},
                 {"feed_efficiency",
                  {{"total_feed_used", 2210},
                   {"total_feed_cost", 1547000},
                   {"feed_to_egg_ratio", 0.12},
                   {"feed_cost_per_egg", 84.8}}}});
  Json logs = Json::array();
  // The dates are counted back from today, so the logs and metrics stay recent on whatever day the
  // test runs.
  const DateTime today = DateTime::now().startOfDay();
  const int eggs[] = {212, 198, 205, 0, 187, 220, 201, 190, 180};
  // Nine logs run from today back to eight days ago, so the oldest two lie outside the last seven
  // days. The day at k = 3 has no eggs and the one at k = 2 has a death, which gives the views
  // uneven data to draw.
  for (int k = 0; k < 9; ++k)
    logs.push_back({{"id", 100 + k},
                    {"farm_id", 5},
                    {"log_date", today.addDays(-k).toIso8601()},
                    {"eggs_collected", eggs[k]},
                    {"feed_quantity", 24.5},
                    {"mortality_count", k == 2 ? 1 : 0}});
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs", {{"items", logs}, {"total", logs.size()}});
  server.onJson("GET", "/api/v1/farmers/farms/5/daily-logs/missed", {{"items", Json::array()}});
  server.onJson("GET", "/api/v1/farmers/farms/5/recording-groups", {{"items", Json::array()}});
  server.onJson(
      "GET", "/api/v1/farmers/farms/5/health-metrics",
      {{"items",
        {{{"metric_date", today.toIso8601()},
          {"crop_health_score", 86},
          {"soil_ph", 6.4},
          {"soil_moisture", 38},
          {"temperature", 24.5},
          {"humidity", 61}},
         {{"metric_date", today.addDays(-7).toIso8601()}, {"crop_health_score", 71}, {"temperature", 27.0}}}}});
}

// Walks the tree depth first, a parent before its children, and returns the first match or null.
// The pointer belongs to the tree, so it should not be kept once the tree may have changed.
PrimitiveElement* findPrimitive(Element& root, const std::function<bool(PrimitiveElement&)>& pred) {
  PrimitiveElement* found = nullptr;
  std::function<void(Element&)> visit = [&](Element& e) {
    // Once there is a match, the remaining siblings on every level return at once, so a later
    // match cannot replace the first.
    if (found) return;
    auto* p = dynamic_cast<PrimitiveElement*>(&e);
    if (p && pred(*p)) {
      found = p;
      return;
    }
    e.forEachChild(visit);
  };
  visit(root);
  return found;
}

// Waits up to ten seconds. A timeout is recorded as a failure but does not end the test, so the
// screenshot that follows still shows what was on screen instead.
void waitForLabel(gtk_tests::Window& w, const std::string& text) {
  try {
    engine::iterateUntil([&] { return gtk_tests::findLabel(w.window(), text) != nullptr; }, std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << "\"" << text << "\" never showed";
  }
  // The label may exist before layout and drawing are done, so a few more rounds run before anyone
  // takes a picture.
  for (int i = 0; i < 4; ++i) w.settle();
}

void shoot(gtk_tests::Window& w, const std::string& name) {
  const std::string path = gtk_tests::scratchPath(name + ".png");
  // In a helper this assertion leaves only shoot itself; the calling test goes on with its next
  // view.
  ASSERT_TRUE(w.screenshot(path)) << path;
  // A blank or barely drawn window has very few colours, so more than three are required.
  EXPECT_GT(w.distinctColours(), 3) << path;
  w.expectEverythingReachable(name);
}

TEST(FarmDetailGtk, EveryTabOfTheFarmAndTheDashboard) {
  testsupport::AppHarness app("farmer", {.localDatabase = true});
  app.useRealClock();
  serveFarm(app.server);
  {
    platform::ProviderContainer& container = app.container();
    auto& router = app.router();
    const auto& themes = hub::theme::AppTheme::defaultTheme();
    gtk_tests::Window w(1280, 1080);  // the analytics tab down to its chart
    w.mount(
        platform::ProviderScope(container, hub::theme::themed(themes.lightTheme, make<platform::RouterView>(router))));
    router.go("/farms/5");
    waitForLabel(w, "Farm Health");
    shoot(w, "farm_detail_dashboard");

    // Each pair holds a text that shows the tab has loaded and the name for its screenshot. The
    // pairs must follow the order of the tabs, because the index below simply counts up.
    const std::pair<const char*, const char*> tabs[] = {{"Farm Information", "farm_detail_overview"},
                                                        {"Daily Records", "farm_detail_daily_logs"},
                                                        {"Score: 86", "farm_detail_health"},
                                                        {"Eggs (last 7 days)", "farm_detail_analytics"}};
    // Tab 0 is the one the page opens on and has been shot already, so the loop starts with the
    // second tab.
    int index = 1;
    for (const auto& [expected, name] : tabs) {
      // The bar is looked up anew for every tab, since selecting one can rebuild the tree and
      // leave an older pointer dangling.
      auto* bar = findPrimitive(*w.host().tree().rootElement(),
                                [](PrimitiveElement& p) { return p.primitiveKind() == PrimitiveKind::TabBar; });
      ASSERT_NE(bar, nullptr);
      bar->selectIndex(index++);
      waitForLabel(w, expected);
      shoot(w, name);
    }

    router.go("/farms/5/dashboard");
    waitForLabel(w, "Records & Analytics");
    shoot(w, "farmer_dashboard");
    // A screen reader presses a tile through its accessible, as it would a button.
    ASSERT_TRUE(gtk_tests::pressAccessibly(gtk_tests::findPushButton(w.window(), "Forecasting")));
    // Navigation may take several rounds of the main loop. The loop ends as soon as the location
    // changes, and its limit of 400 rounds lets the check below report a press that did nothing.
    for (int i = 0; i < 400 && router.location() == "/farms/5/dashboard"; ++i) w.settle();
    EXPECT_EQ(router.location(), "/farms/5/analytics/forecast");
    // Mounting an empty box takes the pages down while the container and router they use still
    // exist; the window goes at the end of this block and the app after it.
    w.mount(SizedBox(0, 0));
    w.settle();
  }
}

}  // namespace
