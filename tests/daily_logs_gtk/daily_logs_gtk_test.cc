/*
 * Runs the daily log screens in GTK windows: one test takes screenshots of the log page, the list
 * and the record chooser, the other presses a card through its accessible action and watches the
 * router move. Both share a fixture that seeds farm 5 with stored logs and recording groups before
 * a window opens. Taps in the list go through the element tree, by finding a text and climbing to
 * the gesture element around it, while waiting is done by settling the window until a label turns
 * up.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/element.h"
#include "features/daily_logs/daily_log_routes.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/daily_logs/daily_log_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::daily_logs {
namespace {

using namespace engine;
using testing::json;

// The primitive element that shows `text`, or null.
PrimitiveElement* elementShowing(Element& root, const std::string& text) {
  PrimitiveElement* found = nullptr;
  // A std::function rather than a plain lambda, because the visitor has to pass itself on to
  // forEachChild.
  std::function<void(Element&)> visit = [&](Element& e) {
    // forEachChild still calls this for the remaining siblings after a match, so this check keeps
    // the first match from being overwritten.
    if (found) return;
    auto* p = dynamic_cast<PrimitiveElement*>(&e);
    if (p && p->primitiveKind() == PrimitiveKind::Text && p->visibleText() == text) {
      found = p;
      return;
    }
    e.forEachChild(visit);
  };
  visit(root);
  return found;
}

// Taps the nearest gesture region around the text, as a click would.
bool tapText(gtk_tests::Window& w, const std::string& text) {
  Element* e = elementShowing(*w.host().tree().rootElement(), text);
  // Climbs from the text itself, so the innermost gesture region wins when several are nested. A
  // text that is not shown gives null, which skips the loop and returns false.
  for (; e; e = e->parent())
    if (auto* p = dynamic_cast<PrimitiveElement*>(e); p && p->primitiveKind() == PrimitiveKind::Gesture) {
      p->tap();
      return true;
    }
  return false;
}

class DailyLogsGtk : public testing::DailyLogTest {
 protected:
  void SetUp() override {
    app.useRealClock();
    DailyLogTest::SetUp();
    keepLogs(5);
    // Logs 40 and 41 share May 6, one without a group and one for group 3, so the day the list
    // test opens holds more than one log. Logs 39 and 38 each have a day of their own.
    stored = {
        {{"id", 40},
         {"farm_id", 5},
         {"log_date", "2024-05-06T07:30:00.000"},
         {"eggs_collected", 212},
         {"eggs_broken", 3},
         {"eggs_sold", 150},
         {"egg_size_m", 120},
         {"egg_size_l", 80},
         {"feed_quantity", 24.5},
         {"feed_type", "Layer mash"},
         {"mortality_count", 1},
         {"weather_conditions", "Warm, light rain"},
         {"temperature", 24.5},
         {"humidity", 71},
         {"notes", "Vaccination due next week"}},
        {{"id", 41},
         {"farm_id", 5},
         {"log_date", "2024-05-06T08:00:00.000"},
         {"eggs_collected", 96},
         {"group_id", 3},
         {"group_name", "House A"},
         {"feed_quantity", 10.0}},
        {{"id", 39}, {"farm_id", 5}, {"log_date", "2024-05-05T07:00:00.000"}, {"eggs_collected", 205}},
        {{"id", 38},
         {"farm_id", 5},
         {"log_date", "2024-05-04T07:00:00.000"},
         {"eggs_collected", 199},
         {"mortality_count", 2}},
    };
    // Group 3 is the one log 41 names; group 4 has no stored log.
    server.onJson("GET", "/api/v1/farmers/farms/5/recording-groups",
                  json::array({{{"id", 3}, {"name", "House A"}}, {{"id", 4}, {"name", "House B"}}}));
  }

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    gtk_tests::shootRoute(app, dailyLogRoutes(), location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }
};

TEST_F(DailyLogsGtk, TheDailyLogPageAndTheListInBothThemesAndTheRecordChooser) {
  for (bool dark : {false, true}) {
    shoot("/farms/5/daily-logs/40", dark, "daily_log_page", "Edit Daily Log");
    shoot("/farms/5/daily-logs", dark, "daily_logs_list", "Daily Records", [](gtk_tests::Window& w) {
      // The text has to match the day of logs 40 and 41. A failed ASSERT in here leaves only this
      // lambda, not the test around it.
      ASSERT_TRUE(tapText(w, "Monday, May 6"));
      // Stops as soon as the label appears and gives up after 50 rounds, so a day that never opens
      // fails the next assertion instead of hanging.
      for (int i = 0; i < 50 && !gtk_tests::findLabel(w.window(), "Day total"); ++i) w.settle();
      ASSERT_TRUE(gtk_tests::findLabel(w.window(), "By group"));
    });
  }
  shoot("/farms/5/records/new", false, "record_chooser", "Available Record Types");
}

// A screen reader presses a record type's card through the action its
// accessible offers, as it would press a button, and the card opens its form.
TEST_F(DailyLogsGtk, AScreenReaderPressesTheDailyFarmLogCard) {
  platform::Router router({.routes = dailyLogRoutes(), .initialLocation = "/farms/5/records/new"});
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(
      app.container(), theme::themed(theme::AppTheme::defaultTheme().lightTheme, make<platform::RouterView>(router))));
  // The card is looked up just once below, so the chooser has to be on screen first.
  for (int i = 0; i < 400 && !gtk_tests::findLabel(w.window(), "Available Record Types"); ++i) w.settle();
  GtkWidget* card = gtk_tests::findPushButton(w.window(), "Daily Farm Log");
  ASSERT_TRUE(card);
  ASSERT_TRUE(gtk_tests::pressAccessibly(card));
  // This only waits for the location to change; the check after it tells whether it changed to the
  // right form.
  for (int i = 0; i < 400 && router.location() == "/farms/5/records/new"; ++i) w.settle();
  EXPECT_EQ(router.location(), "/farms/5/daily-logs/new");
  // Swaps the routed page for an empty box, so that the page is taken down while the router it
  // refers to still exists.
  w.mount(SizedBox(0, 0));
  w.settle();
}

}  // namespace
}  // namespace hub::daily_logs
