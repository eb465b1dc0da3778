// The console's settings, broadcast, moderation, market board, accounting
// and oversight pages in a real window, light and dark, with the secret's
// edit dialog, the broadcast's confirmation and a board's add dialog open.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/admin/review_backend.h"
#include "tests/admin/settings_backend.h"
#include "tests/admin_gtk/console_gtk_shots.h"
#include "tests/gtk/gtk_fixture.h"

namespace hub::admin {
namespace {

using hub::admin::testing::AdminApp;
using hub::admin::testing::customSetting;
using hub::admin::testing::demandEntry;
using hub::admin::testing::invoiceSummary;
using hub::admin::testing::knowledgeFlag;
using hub::admin::testing::priceEntry;
using hub::admin::testing::ReviewBackend;
using hub::admin::testing::SettingsBackend;
using nlohmann::json;

// Types `text` into the first entry or text view after the label `label`
// (the field's accessible name).
void typeInto(gtk_tests::Window& w, const std::string& label, const std::string& text) {
  // Entries and text views are both accepted, so single-line and multi-line fields are filled by
  // the same call.
  GtkWidget* field = gtk_tests::findWidget(w.window(), [&](GtkWidget* widget) {
    if (!GTK_IS_ENTRY(widget) && !GTK_IS_TEXT_VIEW(widget)) return false;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    const char* name = accessible ? atk_object_get_name(accessible) : nullptr;
    // The name may be null, and comparing a std::string with a null pointer is undefined, so it is
    // tested first.
    return name && label == name;
  });
  // A fatal assertion returns from this helper alone. The caller's next steps still run, so later
  // failures in the same test may just follow from this one.
  ASSERT_TRUE(field) << label;
  if (GTK_IS_ENTRY(field))
    gtk_entry_set_text(GTK_ENTRY(field), text.c_str());
  else
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(field)), text.c_str(), -1);
  // Lets the window take in the new text before the caller's next step, such as pressing a button
  // that depends on it.
  w.settle();
}

// Clicks the tab (a button of role tab) named `name`.
void showTab(gtk_tests::Window& w, const std::string& name, const std::string& then) {
  // The role is compared as well as the name, so an ordinary button with the same name as a tab is
  // passed over.
  GtkWidget* tab = gtk_tests::findWidget(w.window(), [&](GtkWidget* widget) {
    if (!GTK_IS_BUTTON(widget)) return false;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    const char* label = accessible ? atk_object_get_name(accessible) : nullptr;
    return label && name == label && atk_object_get_role(accessible) == ATK_ROLE_PAGE_TAB;
  });
  ASSERT_TRUE(tab) << name;
  gtk_button_clicked(GTK_BUTTON(tab));
  gtk_tests::waitForLabel(w, then);
}

// Gives every test an admin console with two backends on one app: one for settings, one for the
// review pages. SetUp leaves fields out of some rows on purpose, so each page is drawn with
// complete and incomplete records side by side. The tests then open a location, optionally act on
// the window, and take the picture in both themes.
class AdminReviewGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    settings.settings = json::array({customSetting(1, "welcome_message"), customSetting(2, "support_phone")});
    // Only the second setting gets this description; the first is the one whose key the settings
    // shots wait for.
    settings.settings[1]["description"] = "Shown on the help page";
    // Appended, not assigned, so the entries SettingsBackend already has remain. The secret dialog
    // test needs one of them, smtp_password, which isn't set here.
    settings.config.push_back({{"key", "max_upload_mb"},
                               {"description", "Largest upload a user may send, in megabytes"},
                               {"value_type", "number"},
                               {"value", 25}});
    // A flag without details, between two that keep theirs.
    json noDetails = knowledgeFlag(2, "safety_concern");
    noDetails.erase("details");
    review.flags = {knowledgeFlag(1), noDetails, knowledgeFlag(3, "off_topic")};
    review.flagsTotal = 45;
    // A price without a region, next to one that keeps what priceEntry gives.
    json allRegions = priceEntry(2);
    allRegions.erase("region");
    review.prices = {priceEntry(1), allRegions};
    // A demand entry without a quantity. The Boards test waits for "200 kg", which therefore has
    // to come from the other entry.
    json noQuantity = demandEntry(4);
    noQuantity.erase("quantity_demanded");
    review.demand = {demandEntry(3), noQuantity};
    // An invoice with neither farmer name nor number, so the list has to draw a row that lacks
    // both.
    json bare = invoiceSummary(2, false);
    bare.erase("farmer_name");
    bare.erase("invoice_number");
    review.invoices = {invoiceSummary(1, true), bare, invoiceSummary(3, false)};
    // Rows are keyed by the request path. The two posts differ in shape: the first has a title and
    // status, the second just a body and a time.
    review.oversight["/admin/oversight/engagement/posts"] = {
        {{"id", 1}, {"title", "Selling 40 trays of eggs this week"}, {"status", "active"}, {"farmer_id", 7}},
        {{"id", 2}, {"body", "Anyone near Dedza with spare feed?"}, {"created_at", "2026-03-05T10:00:00Z"}}};
    review.oversight["/admin/oversight/crm/leads"] = {{{"id", 9},
                                                       {"name", "Kamuzu Hotel"},
                                                       {"stage", "qualified"},
                                                       {"priority", "high"},
                                                       {"next_follow_up_at", "2026-03-09"}}};
  }

  // Must stay above both backends, which are constructed from it.
  AdminApp app{"admin"};
  SettingsBackend settings{app};
  ReviewBackend review{app};

  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    testing::shootConsole(app, location, dark, name, ready, act);
  }
  static void press(gtk_tests::Window& w, const std::string& name, const std::string& then) {
    testing::pressAndWait(w, name, then);
  }
};

TEST_F(AdminReviewGtk, Settings) {
  for (bool dark : {false, true}) shoot("/admin/settings", dark, "admin_settings", "welcome_message");
  for (bool dark : {false, true})
    shoot("/admin/settings", dark, "admin_settings_secret_dialog", "welcome_message",
          [](gtk_tests::Window& w) { press(w, "Edit smtp_password", "New value (leave blank to keep)"); });
}

TEST_F(AdminReviewGtk, Broadcast) {
  for (bool dark : {false, true}) shoot("/admin/notifications", dark, "admin_broadcast", "Recipient roles");
  for (bool dark : {false, true})
    shoot("/admin/notifications", dark, "admin_broadcast_confirm", "Recipient roles", [](gtk_tests::Window& w) {
      // "Recipient roles" is already on the page before the press, so this wait does not prove
      // that the selection changed; the confirmation at the end is the step that brings a new
      // text.
      press(w, "Select all", "Recipient roles");
      typeInto(w, "Title", "Market day moved");
      typeInto(w, "Body", "The Saturday market moves to Sunday this week.");
      // Stops at the confirmation. Nothing here accepts it, so the picture shows the open dialog.
      press(w, "Send broadcast", "This cannot be recalled.");
    });
}

TEST_F(AdminReviewGtk, Moderation) {
  for (bool dark : {false, true}) shoot("/admin/knowledge", dark, "admin_knowledge", "response #11");
}

TEST_F(AdminReviewGtk, Boards) {
  // The page opens on the prices, so all three groups of shots wait for a price first, and the
  // demand shots then have to switch tabs.
  for (bool dark : {false, true}) shoot("/admin/market-intelligence", dark, "admin_boards_prices", "1500 MWK / kg");
  for (bool dark : {false, true})
    shoot("/admin/market-intelligence", dark, "admin_boards_demand", "1500 MWK / kg",
          [](gtk_tests::Window& w) { showTab(w, "Demand", "high demand \u00b7 200 kg"); });
  for (bool dark : {false, true})
    shoot("/admin/market-intelligence", dark, "admin_boards_add_dialog", "1500 MWK / kg",
          [](gtk_tests::Window& w) { press(w, "Add price", "Add price entry"); });
}

TEST_F(AdminReviewGtk, Accounting) {
  for (bool dark : {false, true}) shoot("/admin/accounting", dark, "admin_accounting", "INV-1");
}

TEST_F(AdminReviewGtk, Oversight) {
  for (bool dark : {false, true})
    shoot("/admin/oversight", dark, "admin_oversight_posts", "Selling 40 trays of eggs this week");
  for (bool dark : {false, true}) shoot("/admin/oversight?tab=crm", dark, "admin_oversight_crm", "Kamuzu Hotel");
  // SetUp gives rows for posts and leads but none for chat, so this tab shows its empty text.
  for (bool dark : {false, true}) shoot("/admin/oversight?tab=chat", dark, "admin_oversight_chat", "Nothing here yet");
}

}  // namespace
}  // namespace hub::admin
