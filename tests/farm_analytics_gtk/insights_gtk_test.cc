/*
 * Draws the daily records insights page in a real GTK window and saves screenshots of it in light
 * and dark and at two widths. The fixture stores sixty days of logs for two groups; shoot then
 * mounts the routed page, waits until a known text shows that it has loaded, captures it and takes
 * it down. When a tooltip is wanted, hoverEggChart moves the pointer between the wait and the
 * capture, so it needs a page that is already laid out.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/element.h"
#include "features/farm_analytics/farm_analytics_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/daily_logs/daily_log_fixture.h"
#include "tests/gtk/gtk_fixture.h"

namespace hub::farm_analytics {
namespace {

using nlohmann::json;
using platform::DateTime;

class InsightsGtk : public daily_logs::testing::DailyLogTest {
 protected:
  void SetUp() override {
    app.useRealClock();
    DailyLogTest::SetUp();
    keepLogs(5);
    serveRecordingGroups(5,
                         json::array({{{"id", 1}, {"name", "House A"}, {"baseline_quantity", 120}, {"sort_order", 1}},
                                      {{"id", 2}, {"name", "House B"}, {"baseline_quantity", 80}, {"sort_order", 2}}}));
    const DateTime today = DateTime::now().startOfDay();
    // Row i is dated i days before today, so the data ends at the present whenever the test runs.
    // The modulo terms give uneven but repeatable lines: 90 + (i * 7) % 15 is 90, 97, 104, 96 for
    // the first four days and stays within 90 to 104.
    for (int i = 0; i < 60; ++i) {
      const DateTime day = today.addDays(-i);
      const std::string date = day.toIso8601().substr(0, 10);
      stored.push_back({{"id", nextId++},
                        {"log_date", date},
                        {"group_id", 1},
                        {"eggs_collected", 90 + (i * 7) % 15},
                        {"eggs_sold", 50},
                        {"eggs_stored", 20},
                        {"eggs_broken", 2},
                        {"feed_quantity", 12.5 + (i % 4)},
                        {"mortality_count", i % 9 == 0 ? 2 : 0}});
      // House B leaves out sold, stored, broken and mortality, so the page is also drawn from logs
      // that are only partly filled in.
      stored.push_back({{"id", nextId++},
                        {"log_date", date},
                        {"group_id", 2},
                        {"eggs_collected", 40 + (i * 5) % 11},
                        {"feed_quantity", 6.0}});
    }
  }

  // The insights page `width` wide; with `tooltip` the pointer rests on the
  // middle of the egg chart.
  void shoot(int width, bool dark, bool tooltip = false) {
    platform::Router router({.routes = farmAnalyticsRoutes(), .initialLocation = "/farms/5/analytics/daily-records"});
    const auto& themes = theme::AppTheme::defaultTheme();
    gtk_tests::Window w(width, 3200);
    w.mount(platform::ProviderScope(app.container(), theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   engine::make<platform::RouterView>(router))));
    // The page loads asynchronously. The loop ends as soon as the text is there and sleeps about
    // three seconds at most (600 times 5 ms).
    for (int i = 0; i < 600 && !gtk_tests::findLabel(w.window(), "Decision prompts"); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    ASSERT_TRUE(gtk_tests::findLabel(w.window(), "Decision prompts"));
    g_usleep(200'000);  // the charts' rise
    w.settle();
    std::string name = std::string("daily_records_insights_") + (dark ? "dark" : "light");
    if (tooltip) {
      name += "_tooltip";
      hoverEggChart(w);
      w.settle();
    }
    w.settle();
    const std::string path = gtk_tests::scratchPath(name + "_" + std::to_string(width) + ".png");
    ASSERT_TRUE(w.screenshot(path)) << path;
    EXPECT_GT(w.distinctColours(), 3) << path;
    std::printf("screenshot %s\n", path.c_str());
    // Window sizes of laptops and small screens: everything still in reach.
    if (width == 1280 && !tooltip) w.expectEverythingReachable(name);
    // Swaps the page for an empty box, so that it is taken down while the local router and the
    // container still exist.
    w.mount(engine::SizedBox(0, 0));
    w.settle();
  }

  static void hoverEggChart(gtk_tests::Window& w) {
    engine::PrimitiveElement* canvas = nullptr;
    // A std::function, because the lambda calls itself through the captured name. The check on
    // canvas keeps the first match in tree order.
    std::function<void(engine::Element&)> walk = [&](engine::Element& e) {
      if (auto* p = dynamic_cast<engine::PrimitiveElement*>(&e);
          p && !canvas && p->primitiveKind() == engine::PrimitiveKind::Canvas &&
          p->props<engine::CanvasProps>().semantics.label == "Egg production trend")
        canvas = p;
      e.forEachChild(walk);
    };
    walk(*w.host().tree().rootElement());
    ASSERT_NE(canvas, nullptr);
    const double width = canvas->props<engine::CanvasProps>().width.value_or(600);
    // Down the middle until the pointer is near the daily line.
    for (double y = 4; y < 220; y += 4) {
      canvas->hoverAt(engine::Offset{width / 2, y});
      w.settle();
      // A tooltip is told from the page's other labels by its text: it has a line break and ends
      // with " eggs".
      auto tips = gtk_tests::findWidgets(w.window(), [](GtkWidget* widget) {
        if (!GTK_IS_LABEL(widget)) return false;
        const std::string text = gtk_label_get_text(GTK_LABEL(widget));
        return text.find('\n') != std::string::npos && text.ends_with(" eggs");
      });
      // Returns with the pointer left in place, so the tooltip is still up for the screenshot.
      if (!tips.empty()) return;
    }
    // Not fatal: shoot goes on and still saves a picture of the chart without its tooltip.
    ADD_FAILURE() << "no tooltip on the egg chart";
  }
};

TEST_F(InsightsGtk, WideAndNarrowLightAndDark) {
  for (bool dark : {false, true})
    for (int width : {1280, 500}) shoot(width, dark);
}

TEST_F(InsightsGtk, ATooltipOnTheEggChart) { shoot(1280, false, true); }

}  // namespace
}  // namespace hub::farm_analytics
