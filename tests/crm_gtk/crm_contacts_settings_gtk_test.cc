/*
 * Takes pictures of the CRM contacts, settings and duplicates pages in GTK windows, in a light and
 * a dark theme. The backend is filled before a page is opened, and shoot passes the route, a text
 * to wait for and an optional act to shootRoute. An act puts the window into the wanted state:
 * tapText works on the engine's element tree, while press and scrollToLabel work on the GTK
 * widgets. The pictures of one test share one app, so what is seeded for one is there for the next
 * until it is cleared.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>

#include "engine/async/main_loop.h"
#include "engine/ui/element.h"
#include "features/crm/data/crm_service.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/crm/crm_page_app.h"
#include "tests/crm/crm_page_routes.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::crm::lists_gtk {
namespace {

using namespace engine;
using nlohmann::json;

// The primitive element that shows `text`, or null.
PrimitiveElement* elementShowing(Element& root, const std::string& text) {
  PrimitiveElement* found = nullptr;
  // Walks the tree depth first and keeps the first element whose whole text matches. It is a
  // std::function because the lambda has to pass itself on to the children.
  std::function<void(Element&)> visit = [&](Element& e) {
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
void tapText(gtk_tests::Window& w, const std::string& text) {
  // With the text not on screen e is null, the loop is skipped and the failure at the end is
  // reported. Otherwise the walk goes up through the parents, since the gesture region encloses
  // the text.
  Element* e = elementShowing(*w.host().tree().rootElement(), text);
  for (; e; e = e->parent())
    if (auto* p = dynamic_cast<PrimitiveElement*>(e); p && p->primitiveKind() == PrimitiveKind::Gesture) {
      p->tap();
      for (int i = 0; i < 10; ++i) w.settle();
      return;
    }
  ADD_FAILURE() << "nothing to tap at " << text;
}

void press(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  gtk_button_clicked(GTK_BUTTON(button));
  for (int i = 0; i < 10; ++i) w.settle();
}

// The scrolled window that scrolls the page up and down.
GtkScrolledWindow* pageScroller(gtk_tests::Window& w) {
  GtkWidget* scroller = nullptr;
  for (GtkWidget* s : gtk_tests::findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_SCROLLED_WINDOW(g); })) {
    GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(s));
    // More than one pixel of overflow is asked for: in a page of 720, an upper of 721 does not
    // count and 722 does. Scrolled windows with nothing to scroll vertically are passed over, and
    // of several that qualify the last one wins.
    if (gtk_adjustment_get_upper(a) > gtk_adjustment_get_page_size(a) + 1) scroller = s;
  }
  return scroller ? GTK_SCROLLED_WINDOW(scroller) : nullptr;
}

// Scrolls the page until the label `text` is at its top, so that the
// section it heads shows at every window size.
void scrollToLabel(gtk_tests::Window& w, const std::string& text) {
  // The list learns its height over the first frames.
  GtkScrolledWindow* scroller = nullptr;
  // Null means that nothing overflows yet. The pauses are 5 ms each, half a second over all tries.
  for (int i = 0; i < 100 && !(scroller = pageScroller(w)); ++i) {
    w.settle();
    g_usleep(5'000);
  }
  ASSERT_TRUE(scroller);
  GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(scroller);
  for (int step = 0; step < 40; ++step) {
    GtkWidget* label = gtk_tests::findLabel(w.window(), text);
    int x = 0, y = 0;
    if (label && gtk_widget_get_mapped(label) &&
        gtk_widget_translate_coordinates(label, GTK_WIDGET(scroller), 0, 0, &x, &y) && y >= 0 &&
        y < gtk_adjustment_get_page_size(a)) {
      // y is counted from the top of the scroller, so a label at y 200 with the value at 300 gives
      // 484 and ends 16 pixels below the top. GTK caps the value at upper minus page size, so a
      // label too near the end stops lower.
      gtk_adjustment_set_value(a, gtk_adjustment_get_value(a) + y - 16);
      for (int i = 0; i < 5; ++i) w.settle();
      return;
    }
    gtk_adjustment_set_value(a, gtk_adjustment_get_value(a) + gtk_adjustment_get_page_size(a) / 2);
    for (int i = 0; i < 3; ++i) w.settle();
  }
  ADD_FAILURE() << text << " never scrolled into view";
}

class CrmListsGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    auto& b = *app.backend;
    b.members = {{{"employee_user_id", 7}, {"employee", {{"full_name", "Grace Banda"}}}},
                 {{"employee_user_id", 8}, {"job_title", "Sales"}}};
    b.tags = {{{"id", 1}, {"name", "layers"}}, {{"id", 2}, {"name", "broilers"}}, {{"id", 3}, {"name", "wholesale"}}};
  }

  void seedContacts() {
    auto& b = *app.backend;
    b.addLead({{"id", 1},
               {"name", "Ama Mensah"},
               {"contact_phone", "0999 123 456"},
               {"stage", "quoted"},
               {"next_follow_up_at", "2026-12-20T08:00:00Z"}});
    b.addLead({{"id", 2}, {"name", "Kofi Owusu"}, {"contact_phone", "0888 765 432"}, {"stage", "negotiating"}});
    b.addLead({{"id", 3}, {"name", "Esi Kuku Supplies of the Lakeshore District"}, {"stage", "new"}});
    b.addClient({{"id", 50}, {"name", "Mercy Phiri"}, {"phone", "0991 000 111"}});
    b.addClient({{"id", 51}, {"name", "Lilongwe Hotel"}, {"next_follow_up_at", "2026-12-22T08:00:00Z"}});
  }

  void shoot(const std::string& location, const std::string& name, bool dark, const std::string& ready,
             std::function<void(gtk_tests::Window&)> act = {}) {
    gtk_tests::shootRoute(app, testing::crmPageRoutes(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = std::move(act)});
  }

  testing::CrmPageApp app{{.localDatabase = true, .syncOnlyWhenAsked = true}};
};

TEST_F(CrmListsGtk, ContactsAllInBulkModeAndPagedInBothThemes) {
  seedContacts();
  for (bool dark : {false, true}) {
    shoot("/crm/contacts", "crm_contacts", dark, "Mercy Phiri");
    shoot("/crm/contacts", "crm_contacts_bulk", dark, "Mercy Phiri", [](gtk_tests::Window& w) {
      press(w, "Bulk select prospects");
      tapText(w, "Ama Mensah");
      tapText(w, "Kofi Owusu");
      gtk_tests::waitForLabel(w, "2 selected");
    });
  }
  // The same app serves the pager pictures, so the first contacts have to go before 25 others take
  // their place.
  app.backend->leads.clear();
  app.backend->clients.clear();
  app.seedLeads(25, {{"contact_phone", "0999 000 000"}});
  for (bool dark : {false, true}) shoot("/crm/contacts", "crm_contacts_pager", dark, "Page 1");
}

TEST_F(CrmListsGtk, SettingsStagesDataQualityAndTagsInBothThemes) {
  app.network().current = platform::connectivity::LinkKind::none;
  auto crm = app.container().read(crmServiceProvider);
  for (const char* name : {"Ama", "Kofi"}) engine::runUntilComplete(crm->createLead({{"name", name}}));
  // With no WHERE both leads become conflicts, the 2 that the settings text counts.
  app.sql("UPDATE crm_leads SET sync_status = 'conflict'");
  // Enough tags that their section can scroll to the top of the window.
  for (const char* name : {"free range", "vaccinated", "hotels", "market day", "retail"})
    app.backend->tags.push_back({{"id", app.backend->nextId++}, {"name", name}});
  app.network().current = platform::connectivity::LinkKind::wifi;
  for (bool dark : {false, true}) {
    shoot("/crm/settings", "crm_settings_stages", dark, "Pipeline stages");
    shoot("/crm/settings", "crm_settings_conflicts", dark, "2 CRM lead conflict(s) need resolution",
          [](gtk_tests::Window& w) { scrollToLabel(w, "Data quality"); });
    shoot("/crm/settings", "crm_settings_tags", dark, "wholesale",
          [](gtk_tests::Window& w) { scrollToLabel(w, "Tags"); });
  }
}

TEST_F(CrmListsGtk, DuplicatesWithGroupsAndEmptyInBothThemes) {
  auto& b = *app.backend;
  // Leads 1 and 2 and client 50 share a phone, and lead 3 shares its email with client 51, so both
  // kinds of match run across leads and clients.
  b.addLead({{"id", 1}, {"name", "Ama Mensah"}, {"contact_phone", "0999 123 456"}});
  b.addLead({{"id", 2}, {"name", "Ama M."}, {"contact_phone", "0999 123 456"}, {"contact_email", "ama@kuku.mw"}});
  b.addLead({{"id", 3}, {"name", "Esi"}, {"contact_email", "esi@lakeshore.mw"}});
  b.addClient({{"id", 50}, {"name", "Kuku Ltd"}, {"phone", "0999 123 456"}});
  b.addClient({{"id", 51}, {"name", "Lakeshore Lodge"}, {"email", "esi@lakeshore.mw"}});
  for (bool dark : {false, true}) shoot("/crm/duplicates", "crm_duplicates", dark, "Phone: 0999 123 456");
  // Clearing the leads is enough: the two clients share neither a phone nor an email, so no group
  // is left.
  b.leads.clear();
  for (bool dark : {false, true}) shoot("/crm/duplicates", "crm_duplicates_empty", dark, "No duplicates found");
}

}  // namespace
}  // namespace hub::crm::lists_gtk
