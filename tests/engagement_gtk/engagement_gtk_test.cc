/*
 * Takes light and dark screenshots of the dashboard with its today panel, and of the quick log and
 * the morning briefing. Each pass builds a new app on the real clock with its own back end, fills
 * in the records the page will ask for, and only then takes the shot. The order matters, since a
 * page loads its record when it is shown. Each shot names a ready text that has to be on screen
 * first. The dashboard goes through the app's full route table, the two farm pages through the
 * engagement routes alone.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "features/engagement/engagement_routes.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "tests/engagement/engagement_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::engagement {
namespace {

using nlohmann::json;
using testing::EngagementBackend;

// The dashboard as the signed-in home page shows it, in the app's shell.
void shootHome(testsupport::AppHarness& app, const gtk_tests::Shot& shot) {
  // Onboarding is marked as done before the route is opened, so that the signed-in user is led to
  // the dashboard.
  onboarding::OnboardingRegistry::setComplete(true);
  gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/home", shot);
}

// The farms agree with the totals the farmer's dashboard test gives beside them: 0 + 2 + 5 missed
// logs make its 7, and the best streak is its 12. Change them together, or the picture contradicts
// itself.
json threeFarms() {
  return json::array({{{"farm_id", 11}, {"farm_name", "Hillside Layers"}, {"current_streak", 12}, {"missed_logs", 0}},
                      {{"farm_id", 12}, {"farm_name", "Lakeview Broilers"}, {"current_streak", 4}, {"missed_logs", 2}},
                      {{"farm_id", 13}, {"farm_name", "Chikwawa Road"}, {"current_streak", 0}, {"missed_logs", 5}}});
}

TEST(EngagementGtk, TheFarmerDashboardWithItsTodayPanel) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    backend.summary = {{"orders_count", 4}, {"farms_count", 3}, {"max_streak", 12}};
    backend.farmerToday = {{"max_streak", 12},        {"total_missed_logs", 7}, {"total_pending_tasks", 3},
                           {"bookings_today", 1},     {"pending_orders", 2},    {"unsettled_orders", 1},
                           {"low_stock_products", 2}, {"farms", threeFarms()}};
    // The last farm's name is the ready text, so the shot waits until the today record has arrived
    // and its rows are drawn.
    shootHome(app, {.name = "farmer_dashboard_today", .dark = dark, .ready = "Chikwawa Road"});
  }
}

TEST(EngagementGtk, TheCustomerDashboardWithItsTodayPanel) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("customer");
    app.useRealClock();
    EngagementBackend backend(app);
    backend.customerToday = {
        {"favorites_count", 5},
        {"active_price_alerts", 2},
        {"cart_items_count", 3},
        {"market_pulse",
         {{{"category_name", "Eggs"}, {"price_per_unit", 3500}, {"currency", "MWK"}, {"unit", "tray"}},
          {{"category_name", "Broilers"}, {"price_per_unit", 4500.0}, {"currency", "MWK"}, {"unit", "bird"}},
          {{"category_name", "Layers"}, {"price_per_unit", 9000}, {"currency", "MWK"}, {"unit", "bird"}}}},
        {"reorder_suggestions", {{{"order_id", 8}}}}};
    // The reorder link is there only when the record has a suggestion, so waiting for it also
    // proves that the customer's record was loaded.
    shootHome(app, {.name = "customer_dashboard_today", .dark = dark, .ready = "Quick reorder from history"});
  }
}

TEST(EngagementGtk, TheSkeletonWhileTheTodayRecordLoads) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    // The answer is put off by a minute, so the panel is still loading when the picture is taken.
    // The ready text therefore has to be one that does not depend on the record.
    app.server.on("GET", "/api/v1/engagement/today/farmer", [](const testsupport::RecordedRequest&) {
      return testsupport::Reply::json(json::object()).after(std::chrono::milliseconds(60'000));
    });
    shootHome(app, {.name = "dashboard_today_skeleton", .dark = dark, .ready = "Quick Actions"});
  }
}

TEST(EngagementGtk, TheQuickLogAndTheMorningBriefing) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    // Keyed by the farm's id, which must match the 4 in both locations below. The eggs of the two
    // groups, 140 + 96, make the 236 that the briefing gives for yesterday.
    backend.quickLogs[4] = {
        {"log_date", "2026-12-17"},
        {"entries",
         {{{"group_id", 21}, {"eggs_collected", 140}, {"feed_quantity", 25}, {"mortality_count", 0}},
          {{"group_id", 22}, {"eggs_collected", 96}, {"feed_quantity", 18}, {"mortality_count", 1}}}}};
    backend.briefings[4] = {
        {"farm_name", "Hillside Layers"},
        {"current_streak", 12},
        {"eggs_yesterday", 236},
        {"logged_today", false},
        {"pending_tasks", 3},
        {"bookings_today", 1},
        {"tips", {"Collect eggs twice a day in the hot season.", "Check the drinkers before the morning feed."}}};
    gtk_tests::shootRoute(app, engagementRoutes(), "/farms/4/quick-log",
                          {.name = "quick_log", .dark = dark, .ready = "Save today's log"});
    // "Log today now" goes with logged_today being false in the briefing above.
    gtk_tests::shootRoute(app, engagementRoutes(), "/farms/4/briefing",
                          {.name = "morning_briefing", .dark = dark, .ready = "Log today now"});
  }
}

}  // namespace
}  // namespace hub::engagement
