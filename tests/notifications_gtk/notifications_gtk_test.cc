/*
 * Draws the notification screens in real GTK windows against a fake back end, mostly in the light
 * and the dark theme, and takes screenshots of them. Each case builds a new app and back end,
 * fills in the data before the page opens, and hands the route to the screenshot helper with a
 * text to wait for. Where a dialog, a sheet or a swipe is wanted, an `act` callback drives the
 * window with a simulated pointer. The failed swipe also measures where the row ends up.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/engagement/engagement_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::notifications {
namespace {

using engagement::testing::EngagementBackend;
using nlohmann::json;

// Counted back from now, so that the relative times in the pictures read the same on each run.
std::string isoAgo(std::int64_t seconds) { return platform::DateTime::now().addSeconds(-seconds).toUtc().toIso8601(); }

// The five rows are chosen to show the different looks side by side: minutes, hours, a day, a
// plain date after 9 days, and no time at all; unread and read; with and without a message. The
// first carries a member id, which lets a tap open the invite dialog. The list is built anew on
// each call because its times depend on now.
json inbox() {
  return json::array(
      {{{"id", 1},
        {"notification_type", "collaboration_invited"},
        {"title", "Invite to Lakeview egg pool"},
        {"message", "Chisomo invited you to pool eggs for the Blantyre market run."},
        {"is_read", false},
        {"created_at", isoAgo(120)},
        {"notification_metadata", {{"member_id", 12}, {"collaboration_id", 5}}}},
       {{"id", 2},
        {"notification_type", "order_shipped"},
        {"title", "Order #1042 shipped"},
        {"message", "Your 3 trays of eggs are on the way and should arrive this afternoon."},
        {"is_read", false},
        {"action_url", "/orders"},
        {"created_at", isoAgo(90 * 60)}},
       {{"id", 3},
        {"notification_type", "offer_received"},
        {"title", "New offer on Broiler chicks"},
        {"message", "A buyer offered MWK 4,200 a bird for 50 birds."},
        {"is_read", true},
        {"created_at", isoAgo(26 * 3600)}},
       {{"id", 4},
        {"notification_type", "farm_alert"},
        {"title", "Coop temperature high"},
        {"message", "Hillside Layers reported 34 °C at 2 pm."},
        {"is_read", true},
        {"created_at", isoAgo(9 * 86400)}},
       {{"id", 5}, {"notification_type", "welcome"}, {"title", "Welcome to Quorvel Hub"}, {"is_read", true}}});
}

// Presses and releases on the label as a user would. A missing label ends this helper but not its
// caller, which goes on to its next step.
void clickLabel(gtk_tests::Window& w, const std::string& text) {
  GtkWidget* label = gtk_tests::findLabel(w.window(), text);
  ASSERT_TRUE(label) << text;
  gtk_tests::Pointer pointer(w.window());
  pointer.press(label);
  pointer.release();
  // Several rounds, because one pass of the loop may handle the click without yet drawing what it
  // led to.
  for (int i = 0; i < 5; ++i) w.settle();
}

// The list and the dialog are shot in separate loops with an app of their own, so the row that the
// click opens does not change the pictures of the list. The list waits for the title of its last
// row.
TEST(NotificationsGtk, TheInboxWithReadAndUnreadRowsAndTheInviteDialog) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    backend.notifications = inbox();
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/notifications",
                          {.name = "notifications_inbox", .dark = dark, .ready = "Welcome to Quorvel Hub"});
  }
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    backend.notifications = inbox();
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/notifications",
                          {.name = "notifications_invite_dialog",
                           .dark = dark,
                           .ready = "Invite to Lakeview egg pool",
                           .act = [](gtk_tests::Window& w) {
                             clickLabel(w, "Invite to Lakeview egg pool");
                             // The picture should hold the dialog, so the callback returns only
                             // after its title has been found.
                             gtk_tests::waitForLabel(w, "Collaboration invite");
                           }});
  }
}

// Checks the look of a row while it is held aside, a state that is gone once the button is
// released.
TEST(NotificationsGtk, ARowMidSwipe) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    backend.notifications = inbox();
    gtk_tests::shootRoute(
        app, testsupport::AppHarness::routeTable(), "/notifications",
        {.name = "notifications_row_mid_swipe",
         .dark = dark,
         .ready = "Order #1042 shipped",
         .act = [](gtk_tests::Window& w) {
           gtk_tests::Pointer pointer(w.window());
           pointer.press(gtk_tests::findLabel(w.window(), "Order #1042 shipped"));
           // Drags the row 260 to the left and keeps the button down. The picture is taken here,
           // inside the callback, while the row is still displaced.
           pointer.moveBy(-260, 0);
           w.settle();
           EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(std::string("notifications_row_mid_swipe_") + "held.png")));
           // Moves back by the same amount, so the drag adds up to zero before the release and the
           // row is not deleted.
           pointer.moveBy(260, 0);
           pointer.release();
           for (int i = 0; i < 10; ++i) w.settle();
         }});
  }
}

// The row's label, in the window's coordinates (x only), or a large number when gone.
int labelX(gtk_tests::Window& w, const std::string& text) {
  GtkWidget* label = gtk_tests::findLabel(w.window(), text);
  int x = 0, y = 0;
  // 1 << 20 is 1048576, far beyond any position in the window, so a row that is gone can never
  // compare equal to its home position. GTK also reports failure here when the label and the
  // window cannot be related.
  if (!label || !gtk_widget_translate_coordinates(label, w.window(), 0, 0, &x, &y)) return 1 << 20;
  return x;
}

// The delete of row 2 is set to fail before the page opens. The row is then swiped away, and its
// label has to end at the very x it started from.
TEST(NotificationsGtk, ARowWhoseDeleteFailsSlidesBackToItsPlace) {
  testsupport::AppHarness app("farmer");
  app.useRealClock();
  EngagementBackend backend(app);
  backend.notifications = inbox();
  backend.fail("DELETE", "/notifications/2");
  gtk_tests::shootRoute(
      app, testsupport::AppHarness::routeTable(), "/notifications",
      {.name = "notifications_failed_swipe", .ready = "Order #1042 shipped", .act = [](gtk_tests::Window& w) {
         const std::string title = "Order #1042 shipped";
         // Measured before the pointer touches the row; afterwards there would be nothing to
         // compare with.
         const int home = labelX(w, title);
         gtk_tests::Pointer pointer(w.window());
         pointer.press(gtk_tests::findLabel(w.window(), title));
         pointer.moveBy(-900, 0, 8);
         pointer.release();
         // The error shows that the delete was sent and refused. Before that, the row has no
         // reason to come back.
         gtk_tests::waitForLabel(w, "Error: Server error");
         // The row may take a while to slide home, so the loop keeps drawing until it arrives or 3
         // seconds have passed. The clock counts in microseconds, which makes the limit 3000000.
         const gint64 giveUp = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
         while (labelX(w, title) != home && g_get_monotonic_time() < giveUp) w.settle();
         // Measured once more, because the loop ends in the same way on arrival and on running out
         // of time.
         EXPECT_EQ(labelX(w, title), home) << "the row did not come back";
       }});
}

// Three states of one page: a farmer with text messages on, a customer, and the hour sheet opened
// over the farmer's page.
TEST(NotificationsGtk, ThePreferencesOfAFarmerWithSmsAndOfACustomer) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    // The quiet hours start at 21 and end at 6, so they run over midnight and the start is the
    // larger number.
    backend.notificationPrefs = {{"sms_available", true},   {"has_phone_number", true}, {"sms_enabled", true},
                                 {"quiet_hours_start", 21}, {"quiet_hours_end", 6},     {"market_pulse", false}};
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/engagement/notification-preferences",
                          {.name = "notification_preferences_farmer_sms", .dark = dark, .ready = "Send SMS for"});
  }
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("customer");
    app.useRealClock();
    EngagementBackend backend(app);
    // An empty object instead of the fixture's own values: the page has to draw with none of the
    // keys present.
    backend.notificationPrefs = json::object();
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/engagement/notification-preferences",
                          {.name = "notification_preferences_customer", .dark = dark, .ready = "Marketplace nudges"});
  }
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/engagement/notification-preferences",
                          {.name = "notification_preferences_hour_sheet",
                           .dark = dark,
                           .ready = "Start (UTC)",
                           .act = [](gtk_tests::Window& w) {
                             // The row opens the sheet for the start hour; the wait for the
                             // sheet's title keeps the picture from being taken too early.
                             clickLabel(w, "Start (UTC)");
                             gtk_tests::waitForLabel(w, "Quiet hours start");
                           }});
  }
}

// Uses what the fixture serves unchanged. The text waited for is that of the save button, so the
// form is on screen when the picture is taken.
TEST(NotificationsGtk, TheLogReminders) {
  for (bool dark : {false, true}) {
    testsupport::AppHarness app("farmer");
    app.useRealClock();
    EngagementBackend backend(app);
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), "/engagement/log-reminders",
                          {.name = "log_reminders", .dark = dark, .ready = "Save reminders"});
  }
}

}  // namespace
}  // namespace hub::notifications
