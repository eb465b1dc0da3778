/*
 * Opens the booking routes in GTK windows, in a light and a dark theme, and has each one shot
 * under a name. SetUp seeds the fake backend with five bookings, two farms and the reminder
 * settings; shoot then passes on the route, the text to wait for and an optional action. The
 * actions open what has no route of its own here, such as the filter sheet, the delete dialog and
 * the client picker, and wait for a label inside it before they return.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/booking/booking_routes.h"
#include "tests/booking/booking_backend.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::booking {
namespace {

using nlohmann::json;

// Clicks the button that holds the tooltip `tooltip`.
void clickTooltip(gtk_tests::Window& w, const std::string& tooltip) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), tooltip);
  // ASSERT leaves only this helper, so a caller still goes on to its own wait after a failure
  // here.
  ASSERT_TRUE(button) << tooltip;
  gtk_button_clicked(GTK_BUTTON(button));
  for (int i = 0; i < 5; ++i) w.settle();
}

struct BookingsGtk : ::testing::Test {
  void SetUp() override {
    app.useRealClock();
    const platform::DateTime soon = platform::DateTime::now().addDays(2);
    // Keeps the date and fixes the time: 2026-03-05T14:12:08 becomes 2026-03-05T09:30:00. The
    // bookings are thus two days ahead on whatever day the test runs, at an hour that does not
    // change.
    const std::string at = soon.toIso8601().substr(0, 10) + "T09:30:00";
    const char* statuses[] = {"pending", "confirmed", "completed", "cancelled", "archived"};
    const char* priorities[] = {"high", "normal", "low", "urgent", "normal"};
    // The rows differ by index: 2 (id 42, "4 trays") has no date and 4 (id 44, "6 trays") no
    // client name, so the screens also meet null values.
    for (int i = 0; i < 5; ++i)
      backend->addBooking({{"id", 40 + i},
                           {"title", std::string("Egg supply – ") + std::to_string(i + 2) + " trays"},
                           {"client_name", i == 4 ? json() : json("Ama Farm")},
                           {"status", statuses[i]},
                           {"priority", priorities[i]},
                           {"scheduled_at", i == 2 ? json() : json(at)}});
    // Farm 5 is the one booking 40 refers to. That booking is overwritten through a pointer just
    // below, so the loop must have added it first.
    backend->farms = {{{"id", 5}, {"name", "Hill farm"}}, {{"id", 6}, {"name", "River farm"}}};
    *backend->booking(40) = {{"id", 40},
                             {"client_id", 12},
                             {"farm_id", 5},
                             {"title", "Egg supply – 2 trays"},
                             {"client_name", "Ama Farm"},
                             {"farm_name", "Hill farm"},
                             {"booking_type", "eggs"},
                             {"scheduled_at", at},
                             {"quantity", 2.0},
                             {"quantity_unit", "trays"},
                             {"notes", "Leave them at the back gate; call on arrival."},
                             {"status", "pending"},
                             {"priority", "high"},
                             {"payment_status", "partial"}};
    backend->reminderPreferences = {{"hours_before_value", 5}};
  }
  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    for (bool dark : {false, true})
      gtk_tests::shootRoute(app, bookingRoutes(), location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  // Declared before `backend`, whose initialiser needs the finished harness.
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);
};

TEST_F(BookingsGtk, TheHomeTheListAndItsSheet) {
  // The home waits for booking 41, which is confirmed and dated, and the list for booking 44, the
  // archived one.
  shoot("/booking", "booking_home", "Egg supply – 3 trays");
  shoot("/booking/bookings", "bookings_list", "Egg supply – 6 trays");
  shoot("/booking/bookings", "bookings_filter_sheet", "Egg supply – 6 trays", [](gtk_tests::Window& w) {
    clickTooltip(w, "Filter");
    gtk_tests::waitForLabel(w, "Apply");
  });
}

TEST_F(BookingsGtk, TheEmptyHomeAndList) {
  backend->bookings.clear();
  shoot("/booking", "booking_home_empty", "No upcoming bookings. Add a client and create a booking.");
  shoot("/booking/bookings", "bookings_list_empty", "No bookings");
}

TEST_F(BookingsGtk, TheDetailAndTheReminders) {
  shoot("/booking/bookings/40", "booking_detail", "Leave them at the back gate; call on arrival.");
  shoot("/booking/bookings/40", "booking_delete_dialog", "Edit booking", [](gtk_tests::Window& w) {
    // The dialog is opened but not confirmed: booking 40 must still exist for the dark shot, which
    // uses the same backend.
    clickTooltip(w, "Delete");
    gtk_tests::waitForLabel(w, "Delete booking?");
  });
  shoot("/booking/settings", "booking_reminders", "Save settings");
}

TEST_F(BookingsGtk, TheFormAndItsClientPicker) {
  // Id 12 is both the client_id in the new form's address and the client of booking 40, so both
  // forms refer to a stored client.
  backend->addClient({{"id", 12}, {"name", "Ama Farm"}, {"contact_email", "ama@farm.mw"}});
  backend->addClient({{"id", 13}, {"name", "Kofi Mensah"}, {"contact_phone", "0999 123"}});
  backend->addClient({{"id", 14}, {"name", "Chikondi Banda"}});
  shoot("/booking/bookings/new?client_id=12", "booking_form_new", "Create booking");
  shoot("/booking/bookings/40/edit", "booking_form_edit", "Save changes");
  shoot("/booking/bookings/new", "booking_client_picker", "Create booking", [](gtk_tests::Window& w) {
    GtkWidget* label = gtk_tests::findLabel(w.window(), "Client *");
    ASSERT_TRUE(label);
    GtkWidget* box = gtk_widget_get_parent(label);
    // Searching from the label's grandparent finds the entry of this field rather than another one
    // in the form. If the label has no parent, the whole window is searched.
    GtkWidget* entry = gtk_tests::findWidget(box ? gtk_widget_get_parent(box) : w.window(),
                                             [](GtkWidget* g) { return GTK_IS_ENTRY(g); });
    ASSERT_TRUE(entry);
    gtk_widget_grab_focus(entry);
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    press->button.button = 1;
    // gdk_event_free drops the event's reference to its window, so the event must own one; without
    // the extra reference the entry's window would lose one that is still in use.
    press->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(entry)));
    gtk_widget_event(entry, press);
    // Press and release share the same button structure, so one event serves for both once its
    // type is changed.
    press->type = GDK_BUTTON_RELEASE;
    gtk_widget_event(entry, press);
    gdk_event_free(press);
    for (int i = 0; i < 10; ++i) w.settle();
    gtk_tests::waitForLabel(w, "Kofi Mensah");
  });
}

}  // namespace
}  // namespace hub::booking
