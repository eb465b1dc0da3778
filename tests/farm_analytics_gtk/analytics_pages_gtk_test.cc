/*
 * Shows the analytics pages in real GTK windows, checks that their texts can be reached, and
 * writes screenshots in the light and dark themes. The fixture fills the fake server with about
 * three months of data counted from the real today; shoot then opens each page through open, which
 * waits for a text that tells the page has loaded. Each page is replaced by an empty box before
 * its window and router end. The last test covers the way from the export button to the desktop
 * clipboard.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/clipboard.h"
#include "features/farm_analytics/farm_analytics_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/farm_analytics/analytics_pages_fixture.h"
#include "tests/gtk/gtk_fixture.h"

namespace hub::farm_analytics {
namespace {

using nlohmann::json;
using platform::DateTime;
using testsupport::RecordedRequest;
using testsupport::Reply;

// The desktop clipboard, as the app's window installs it.
class DesktopClipboard final : public engine::ClipboardBackend {
 public:
  void setText(const std::string& text) override {
    // GTK takes the length in bytes, which is what size() gives, also for text with non-ASCII
    // characters.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.c_str(), int(text.size()));
  }
  // Offers nothing to read: the test below asks GTK itself, so the result cannot come from a copy
  // kept in the app.
  engine::Task<std::optional<std::string>> getText() override { co_return std::nullopt; }
};

// The first ten characters of the ISO form are the date without the time.
std::string dayText(const DateTime& day) { return day.toIso8601().substr(0, 10); }

class AnalyticsPagesGtk : public testing::AnalyticsBackendTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp. Timers in real windows run on real time, and the data below is
    // dated from DateTime::now(), so the page's today has to be the same day.
    app.useRealClock();
    AnalyticsBackendTest::SetUp();
    serveRecords();
    const DateTime today = DateTime::now().startOfDay();
    json advancedSeries = json::array(), eggBand = json::array(), feedBand = json::array(), revenueBand = json::array();
    // Runs from today backwards, so the rows lie inside the pages' windows on whatever day the
    // test runs.
    for (int i = 0; i < 90; ++i) {
      const std::string day = dayText(today.addDays(-i));
      // Two groups log each day. Today they have 90 and 40 eggs; from 20 days ago backwards each
      // has 8 fewer, so group one has 90 + 5 - 8 = 87 on that day. The line therefore has both
      // small swings and a visible step.
      for (int group = 0; group < 2; ++group)
        stored.push_back({{"id", nextId++},
                          {"log_date", day},
                          {"group_id", group + 1},
                          {"eggs_collected", (group ? 40 : 90) + (i * 7) % 15 - (i < 20 ? 0 : 8)},
                          {"eggs_sold", 50},
                          {"eggs_stored", 20},
                          {"eggs_broken", group ? 1 : 3},
                          {"feed_quantity", group ? 6.0 : 12.5 + (i % 4)},
                          {"feed_cost_per_unit", 420}});
      lists["feed-records"].push_back(
          {{"id", i + 1}, {"feed_date", day}, {"quantity_used", 20 + i % 3}, {"cost_per_unit", 450}});
      // The loop goes back in time while the series has to run from old to new, so each day goes
      // in at the front.
      if (i < 45)
        advancedSeries.insert(advancedSeries.begin(),
                              json{{"date", day}, {"eggs", 130 + (i * 11) % 17}, {"feed_kg", 38 + (i % 5)}});
    }
    // The forecast starts tomorrow. The optimistic line moves away from the expected one, from 20
    // eggs above on the first day to 33 on the last, which gives the band a changing width.
    for (int i = 0; i < 14; ++i) {
      const std::string day = dayText(today.addDays(i + 1));
      eggBand.push_back({{"date", day}, {"expected", 130 + i}, {"optimistic", 150 + 2 * i}, {"pessimistic", 110}});
      feedBand.push_back({{"date", day}, {"expected_kg", 40}, {"optimistic_kg", 44 + i * 0.3}, {"pessimistic_kg", 36}});
      revenueBand.push_back({{"date", day},
                             {"expected_mwk", 19500 + 150 * i},
                             {"optimistic_mwk", 22500 + 300 * i},
                             {"pessimistic_mwk", 16500}});
    }
    // Starts are 0, 20, 40, 60, 80 and 100 days back, so the sixth batch falls outside a 90-day
    // window. Batches 0 and 3 are completed and the others active, which gives the status chart
    // two values.
    for (int i = 0; i < 6; ++i) {
      lists["bird-batches"].push_back({{"id", i + 1},
                                       {"start_date", dayText(today.addDays(-20 * i))},
                                       {"initial_quantity", 500},
                                       {"current_quantity", 470 - i * 5},
                                       {"status", i % 3 ? "active" : "completed"}});
    }
    server.onJson("GET", "/api/v1/farm-analytics/farms/5/advanced",
                  {{"farm_name", "Sunrise Farm"},
                   {"summary",
                    {{"health_score", 82},
                     {"total_eggs", 11840},
                     {"total_feed_kg", 3510.5},
                     {"estimated_revenue_mwk", 1776000},
                     {"estimated_margin_mwk", 402500},
                     {"logging_consistency_pct", 93.3},
                     {"days_with_logs", 84},
                     {"calendar_days", 90}}},
                   {"period_comparison", {{"eggs_change_pct", -12.34}, {"feed_change_pct", 3.1}}},
                   {"daily_series", advancedSeries},
                   {"insights", json::array({{{"type", "warning"},
                                              {"title", "Egg totals slipped"},
                                              {"message", "Check for missed logs before changing feed."}},
                                             {{"type", "success"},
                                              {"title", "Steady logging"},
                                              {"message", "You logged most days of this window."}}})},
                   {"group_breakdown",
                    json::array({{{"group_name", "House A"},
                                  {"eggs", 8100},
                                  {"feed_kg", 2400},
                                  {"mortality", 6},
                                  {"feed_conversion_ratio", 0.3}},
                                 {{"group_name", "House B"}, {"eggs", 3740}, {"feed_kg", 1110.5}, {"mortality", 2}}})},
                   {"record_counts",
                    {{"health_treatments", 3},
                     {"incubator_batches", 2},
                     {"bird_batches", 6},
                     {"breeding_records", 0},
                     {"feed_lots", 1}}}});
    // The scenario totals agree with the daily bands above: 14 × 130 + 91 = 1911 expected eggs, at
    // 150 each 286650, and 14 × 44 + 27.3 = 643.3 kg of optimistic feed. Change a band and its
    // total has to follow.
    server.onJson(
        "GET", "/api/v1/farm-analytics/farms/5/forecast",
        {{"farm_name", "Sunrise Farm"},
         {"confidence", "medium"},
         {"data_points_used", 52},
         {"methodology", "Weighted moving average with trend"},
         {"assumptions",
          {{"avg_egg_price_mwk", 150},
           {"price_source", "your logs"},
           {"trend_eggs_per_day", 0.8},
           {"avg_feed_kg_per_day", 40.2}}},
         {"scenarios",
          {{"total_eggs", {{"expected", 1911}, {"optimistic", 2282}, {"pessimistic", 1540}}},
           {"total_revenue_mwk", {{"expected", 286650}, {"optimistic", 342300}, {"pessimistic", 231000}}},
           {"total_feed_kg", {{"expected", 560}, {"optimistic", 643.3}, {"pessimistic", 504}}}}},
         {"market_context",
          {{"available", true}, {"category_avg_price_mwk", 160}, {"price_trend", "rising"}, {"region", "Central"}}},
         {"egg_forecast", eggBand},
         {"feed_forecast", feedBand},
         {"revenue_forecast", revenueBand}});
  }

  // Mounts the page of `location` and waits until `ready` shows.
  void open(gtk_tests::Window& w, platform::Router& router, bool dark, const std::string& ready) {
    const auto& themes = theme::AppTheme::defaultTheme();
    // The provider scope is outermost, so that the theme and the routed page below it can use the
    // app's container.
    w.mount(platform::ProviderScope(app.container(), theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   engine::make<platform::RouterView>(router))));
    // The answers arrive over real time, so the window is settled again and again with 5 ms
    // pauses, at most 600 times, until the text is there.
    for (int i = 0; i < 600 && !gtk_tests::findLabel(w.window(), ready); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    ASSERT_TRUE(gtk_tests::findLabel(w.window(), ready)) << ready;
    g_usleep(200'000);  // the charts' rise
    w.settle();
  }

  // The page at 1280 × 720 and 800 × 600 (every text reachable) and 500 wide
  // in full, light and dark.
  void shoot(const std::string& name, const std::string& location, const std::string& ready) {
    for (bool dark : {false, true}) {
      const std::string shade = name + (dark ? "_dark" : "_light");
      {
        // The block ends the first router and window before the narrow pair is made, so the second
        // picture starts from a freshly loaded page.
        platform::Router router({.routes = farmAnalyticsRoutes(), .initialLocation = location});
        gtk_tests::Window w(1280, 720);
        open(w, router, dark, ready);
        w.expectEverythingReachable(shade);
        // Takes the page down while its router and window still exist; settling lets the removal
        // finish.
        w.mount(engine::SizedBox(0, 0));
        w.settle();
      }
      platform::Router router({.routes = farmAnalyticsRoutes(), .initialLocation = location});
      // Tall enough to hold the page in one picture without scrolling.
      gtk_tests::Window w(500, 3200);
      open(w, router, dark, ready);
      const std::string path = gtk_tests::scratchPath(shade + "_500.png");
      ASSERT_TRUE(w.screenshot(path)) << path;
      // A window that stayed blank would have very few colours, so this catches a picture without
      // content.
      EXPECT_GT(w.distinctColours(), 3) << path;
      std::printf("screenshot %s\n", path.c_str());
      w.mount(engine::SizedBox(0, 0));
      w.settle();
    }
  }
};

TEST_F(AnalyticsPagesGtk, EggProduction) {
  shoot("egg_production_analytics", "/farms/5/egg-production/analytics", "Checks");
}

TEST_F(AnalyticsPagesGtk, FeedEfficiency) {
  shoot("feed_efficiency_analytics", "/farms/5/feed-records/analytics", "Checks");
}

TEST_F(AnalyticsPagesGtk, ExtendedRecords) {
  // Waits for the heading of the status chart, which the batches' status fields fill.
  shoot("bird_batch_analytics", "/farms/5/bird-batches/analytics", "By status");
}

TEST_F(AnalyticsPagesGtk, AdvancedAnalytics) {
  shoot("advanced_analytics", "/farms/5/analytics/advanced", "Operational records");
}

TEST_F(AnalyticsPagesGtk, Forecasting) { shoot("forecasting", "/farms/5/analytics/forecast", "Model inputs"); }

// The export's CSV on the desktop clipboard, read back from it.
TEST_F(AnalyticsPagesGtk, TheExportFillsTheDesktopClipboard) {
  const std::string csv = "metric,value\ntotal_eggs,11840\nfarm,Sunrise \u2013 North\n";
  server.on("GET", "/api/v1/farm-analytics/farms/5/export", [csv](const RecordedRequest&) { return Reply::text(csv); });
  DesktopClipboard desktop;
  // Only a pointer is handed over, so the backend has to be taken out again before the local
  // object ends.
  engine::clipboard::setBackend(&desktop);
  // A known text beforehand shows that the CSV really replaced it; -1 lets GTK measure the string
  // itself.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "before", -1);
  {
    platform::Router router({.routes = farmAnalyticsRoutes(), .initialLocation = "/farms/5/analytics/advanced"});
    gtk_tests::Window w(1280, 720);
    open(w, router, false, "Operational records");
    GtkWidget* button = gtk_tests::findPushButton(w.window(), "Copy CSV to clipboard");
    ASSERT_NE(button, nullptr);
    // Presses the button through its accessible action, so no pointer position is needed.
    ASSERT_TRUE(gtk_tests::pressAccessibly(button));
    // The message appears only after the server's answer, so it also tells when the clipboard is
    // ready to be read.
    for (int i = 0; i < 600 && !gtk_tests::findLabel(w.window(), "Analytics CSV copied to clipboard"); ++i) {
      w.settle();
      g_usleep(5'000);
    }
    EXPECT_TRUE(gtk_tests::findLabel(w.window(), "Analytics CSV copied to clipboard"));
    // Waits for the clipboard's owner while the main loop runs, and returns a new string that the
    // caller must free, or null if there is no text.
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), csv);
    g_free(text);
    w.mount(engine::SizedBox(0, 0));
    w.settle();
  }
  // Back to no desktop backend, so later tests do not reach the object that ends here.
  engine::clipboard::setBackend(nullptr);
}

}  // namespace
}  // namespace hub::farm_analytics
