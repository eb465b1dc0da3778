/*
 * Opens the client screens in GTK windows, in a light and a dark theme, and has each one shot
 * under a name. Tests that need data call fillBook first, which seeds clients, activities and
 * orders and adds two canned answers; the empty list does without it. Routes go through shoot,
 * while the quick sheet is opened from a button built in the test and goes through shootThemed.
 * Labels are awaited by the shared helpers, loaded form values by waitForEntry.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "features/booking/booking_routes.h"
#include "features/booking/presentation/sheets/client_form_sheet.h"
#include "tests/booking/booking_backend.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::booking {
namespace {

using namespace engine;
using nlohmann::json;

// Clicks the button around the last label `text` the window shows.
void clickLast(gtk_tests::Window& w, const std::string& text) {
  auto labels = gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
    // Labels that are in the widget tree but not mapped are passed over, as they are not on the
    // screen.
    return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
  });
  ASSERT_FALSE(labels.empty()) << text;
  // The text is a label inside the button, so the click goes to the nearest button above it; a
  // label outside any button fails the test.
  GtkWidget* button = gtk_widget_get_ancestor(labels.back(), GTK_TYPE_BUTTON);
  ASSERT_TRUE(button) << text;
  gtk_button_clicked(GTK_BUTTON(button));
  for (int i = 0; i < 5; ++i) w.settle();
}

// Runs the window until a mapped entry holds `text` (a loaded form's value).
void waitForEntry(gtk_tests::Window& w, const std::string& text) {
  // Searches afresh on each call, because a widget found earlier may have been replaced while the
  // form was loading.
  const auto holding = [&] {
    return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
      return GTK_IS_ENTRY(g) && gtk_widget_get_mapped(g) && text == gtk_entry_get_text(GTK_ENTRY(g));
    });
  };
  // 400 rounds with a pause of 5 ms give the form at least two seconds. The check after the loop
  // looks once more, so a value that arrives in the last round still counts.
  for (int i = 0; i < 400 && !holding(); ++i) {
    w.settle();
    g_usleep(5'000);
  }
  ASSERT_TRUE(holding()) << text;
}

struct ClientsGtk : ::testing::Test {
  void SetUp() override { app.useRealClock(); }

  // Client 3 has every detail, 4 and 5 have one contact each, and 6 has only a name, which gives
  // the detail page its full and its bare form.
  void fillBook() {
    backend->crm->tags = {{{"id", 1}, {"name", "eggs"}}, {{"id", 2}, {"name", "broilers"}}};
    backend->addClient({{"id", 3},
                        {"name", "Ama Farm"},
                        {"contact_phone", "0999 123 456"},
                        {"contact_email", "ama@farm.mw"},
                        {"address", "Area 47, Lilongwe"},
                        {"notes", "Takes 30 trays every Friday; pays on delivery."},
                        {"tags", {{{"name", "eggs"}}}},
                        {"converted_from_lead_id", 12}});
    backend->addClient({{"id", 4}, {"name", "Kofi Mensah"}, {"contact_email", "kofi@farm.mw"}});
    backend->addClient({{"id", 5}, {"name", "Chikondi Banda"}, {"contact_phone", "0888 77"}});
    backend->addClient({{"id", 6}, {"name", "Bare client"}});
    // The second activity has neither a type nor a time, so the full detail page is also drawn
    // with those missing.
    backend->crm->clientActivities[3] = {{{"id", 1},
                                          {"summary", "Rang about the Friday order"},
                                          {"activity_type", "call"},
                                          {"occurred_at", "2026-03-05T12:30:00Z"}},
                                         {{"id", 2}, {"summary", "Met at the market"}}};
    backend->clientOrders[3] = {{{"id", 9},
                                 {"order_number", "ORD-9"},
                                 {"status", "delivered"},
                                 {"payment_status", "paid"},
                                 {"total_amount", 1500}}};
    backend->orders[77] = {{"id", 77},
                           {"buyer_id", 5},
                           {"order_number", "ORD-77"},
                           {"shipping_phone", "0999 555"},
                           {"shipping_address", "Market Street 4, Blantyre"}};
    // Order 77 holds no buyer name; "Chikondi" comes from this answer. waitForEntry compares whole
    // texts, so the stored client "Chikondi Banda" would not pass for it.
    app.server.onJson("GET", "/api/v1/engagement/orders/77/context", {{"crm_prompt", {{"buyer_name", "Chikondi"}}}});
    app.server.onJson("GET", "/api/v1/crm/clients/3/chat-room", {{"chat_room_id", 31}});
  }

  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    for (bool dark : {false, true})
      gtk_tests::shootRoute(app, bookingRoutes(), location, {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  // Must stay above `backend`, which is built from it.
  testsupport::AppHarness app{"farmer"};
  std::shared_ptr<testing::BookingBackendState> backend = testing::serveBooking(app);
};

TEST_F(ClientsGtk, TheEmptyList) { shoot("/booking/clients", "clients_empty", "No clients yet"); }

TEST_F(ClientsGtk, TheListAndItsForms) {
  fillBook();
  shoot("/booking/clients", "clients_list", "Kofi Mensah");
  shoot("/booking/clients/new", "client_form_add", "Name *");
  // "Name *" also stands on the blank form, so it does not show that the values have arrived; the
  // action waits for the entry's text as well.
  shoot("/booking/clients/new?from_order=77", "client_form_from_order", "Name *",
        [](gtk_tests::Window& w) { waitForEntry(w, "Chikondi"); });
  shoot("/booking/clients/3/edit", "client_form_edit", "Name *",
        [](gtk_tests::Window& w) { waitForEntry(w, "Ama Farm"); });
}

TEST_F(ClientsGtk, TheDetailFullAndBareAndTheActivityMenu) {
  fillBook();
  shoot("/booking/clients/3", "client_detail_full", "Rang about the Friday order");
  // Client 6 has no activities whose text could be awaited, hence the label for logging one.
  shoot("/booking/clients/6", "client_detail_bare", "Log sales activity");
  shoot("/booking/clients/3", "client_activity_menu", "Rang about the Friday order", [](gtk_tests::Window& w) {
    GtkWidget* card = gtk_tests::findLabel(w.window(), "Rang about the Friday order");
    ASSERT_TRUE(card);
    gtk_tests::Pointer mouse(w.window());
    // Button 3 is the right mouse button, which opens the menu. "Delete" is awaited but not
    // clicked, so the activity is still there for the dark shot.
    mouse.press(card, 3);
    mouse.release();
    gtk_tests::waitForLabel(w, "Delete");
  });
}

TEST_F(ClientsGtk, TheQuickSheet) {
  Node opener = Builder([](BuildContext& c) {
    // The handler keeps a reference to the build context, which must therefore live as long as the
    // button. detach starts the sheet without the handler waiting for its result.
    return Center(FilledButton({.onPressed = [&c] { detach(showClientFormSheet(c)); }, .label = "Open the sheet"}));
  });
  for (bool dark : {false, true})
    gtk_tests::shootThemed(
        app, opener,
        {.name = "quick_client_sheet", .dark = dark, .ready = "Open the sheet", .act = [](gtk_tests::Window& w) {
           clickLast(w, "Open the sheet");
           gtk_tests::waitForLabel(w, "Save client");
         }});
}

}  // namespace
}  // namespace hub::booking
