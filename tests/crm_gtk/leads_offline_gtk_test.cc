// A lead added and renamed offline in a real window reaches the server once,
// as one POST of its last name, when the link returns and one sync pass runs;
// the screens on the way are saved light and dark.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "features/crm/presentation/sheets/lead_form_sheet.h"
#include "features/crm_leads/presentation/sheets/activity_form_sheet.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/crm/crm_backend.h"
#include "tests/crm/crm_page_routes.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/gtk/pointer_input.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::crm::leads_window {
namespace {

using crm_leads::showActivityFormSheet;
using namespace engine;
using platform::connectivity::LinkKind;

// Gives detach a Task<void> whatever the sheet returns. The sheet's task is held by value in the
// coroutine frame, so it lives on after the button's callback has returned.
template <typename T>
Task<void> awaitAndDrop(Task<T> asking) {
  co_await asking;
}

// A page of the two sheets ("/sheets"), each behind
// a button, shown for the lead `leadId` once it has one.
class CrmStandIn final : public StatefulComponent {
 public:
  std::unique_ptr<StateBase> createState() const override;
};

class CrmStandInState final : public State<CrmStandIn> {
  Node build(BuildContext&) override {
    return Scaffold({.body = Center(Column(
                         {.size = MainAxisSize::Min, .spacing = 12},
                         {FilledButton({.onPressed = [this] { detach(awaitAndDrop(showLeadFormSheet(context()))); },
                                        .label = "Open quick add"}),
                          FilledButton({.onPressed =
                                            [this] {
                                              // The activity sheet is always opened for server
                                              // lead 100 with this fixed address and phone,
                                              // whatever leads the test has made by then.
                                              detach(awaitAndDrop(showActivityFormSheet(
                                                  context(), "chikondi@kukufarm.mw", "+265 999 123 456",
                                                  {.leadId = CrmLeadRef::server(100)})));
                                            },
                                        .label = "Open activity sheet"})}))});
  }
};

// Defined down here because make_unique needs the complete CrmStandInState, which itself names
// CrmStandIn as its widget.
std::unique_ptr<StateBase> CrmStandIn::createState() const { return std::make_unique<CrmStandInState>(); }

bool isMapped(GtkWidget* w) { return w && gtk_widget_get_mapped(w); }

GtkWidget* mappedLabel(gtk_tests::Window& w, const std::string& text) {
  // Returns the first shown label with exactly this text, or null. Null is a normal answer: the
  // test also uses it to check that a message or a sheet has gone.
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    return GTK_IS_LABEL(g) && isMapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
  });
}

// The shown widget whose accessible name is `name` (a field by its label, an
// icon button by its tooltip, a check box by its own name).
GtkWidget* named(gtk_tests::Window& w, const std::string& name) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    if (!isMapped(g)) return false;
    const char* n = atk_object_get_name(gtk_widget_get_accessible(g));
    // An accessible object may have no name, so the pointer is tested before it is compared.
    return n && name == n;
  });
}

GtkWidget* fieldNamed(gtk_tests::Window& w, const std::string& label) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    // Limited to entries and text views, so a caption or button with the same accessible name is
    // never taken for the field.
    if (!(GTK_IS_ENTRY(g) || GTK_IS_TEXT_VIEW(g)) || !isMapped(g)) return false;
    const char* n = atk_object_get_name(gtk_widget_get_accessible(g));
    return n && label == n;
  });
}

// Runs the window's loop until `done` holds; fails the test after ten seconds.
void waitUntil(gtk_tests::Window& w, const std::string& what, const std::function<bool()>& done) {
  try {
    // iterateUntil throws when the time is up; the catch turns that into a failure that names what
    // was awaited. The failure does not stop the test, so steps that need the result assert it
    // themselves.
    iterateUntil(done, std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << what << " never came";
    return;
  }
  for (int i = 0; i < 3; ++i) w.settle();
}

void waitForShown(gtk_tests::Window& w, const std::string& text) {
  waitUntil(w, "\"" + text + "\"", [&] { return mappedLabel(w, text) != nullptr; });
}

void press(gtk_tests::Window& w, const std::string& name) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  // The fallback covers controls that findPushButton does not return. Whatever is found is cast to
  // GtkButton, so `name` must belong to a button or a type derived from it, such as a check
  // button.
  if (!button) button = named(w, name);
  ASSERT_TRUE(button) << name;
  gtk_button_clicked(GTK_BUTTON(button));
  w.settle();
}

void typeInto(gtk_tests::Window& w, const std::string& label, const std::string& text) {
  GtkWidget* entry = fieldNamed(w, label);
  ASSERT_TRUE(entry) << label;
  // Callers name a field by its label and need not know whether the form uses a one-line entry or
  // a text view for it.
  if (GTK_IS_ENTRY(entry))
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
  else
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(entry)), text.c_str(), -1);
  w.settle();
}

// Pull to refresh as a mouse does it: the wheel turned up at the top.
void pullToRefresh(gtk_tests::Window& w, const std::string& rowText) {
  GtkWidget* row = mappedLabel(w, rowText);
  ASSERT_TRUE(row) << rowText;
  // The wheel is turned over the row, so the list under it gets the event. It counts as a pull
  // only while the list is scrolled to its top.
  gtk_tests::wheel(w.window(), row, GDK_SCROLL_UP);
  w.settle();
}

std::size_t requestsWithMethod(testsupport::AppHarness& app, const std::string& method) {
  std::size_t n = 0;
  // Counts over all paths, so a zero rules the method out for the whole server and not just for
  // the leads.
  for (const auto& request : app.server.requests()) n += request.method == method ? 1 : 0;
  return n;
}

TEST(LeadsOfflineGtk, ALeadAddedAndRenamedOfflineReachesTheServerOnce) {
  const auto& themes = theme::AppTheme::defaultTheme();
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const std::string theme = dark ? "_dark" : "_light";
    // Harness, database and back end are new for each theme, so the request counts start from zero
    // and the dark round does not see the light round's lead.
    testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
    app.useRealClock();
    auto backend = testing::serveCrm(app);
    // Set before the window is mounted, so the list's first read already happens without a link.
    app.network().current = LinkKind::none;

    auto routes = testing::crmPageRoutes();
    routes.push_back(
        platform::route("/sheets", [](BuildContext&, const platform::RouteState&) { return make<CrmStandIn>(); }));
    platform::Router router({.routes = std::move(routes), .initialLocation = "/crm/leads"});
    gtk_tests::Window w(1280, 720);
    w.mount(platform::ProviderScope(app.container(), theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   make<platform::RouterView>(router))));
    // Empties the window on the way out, also when an ASSERT returns early. It is declared last
    // and so destroyed first, while the window, router and app still exist.
    struct Unmount {
      gtk_tests::Window& w;
      ~Unmount() {
        w.mount(SizedBox(0, 0));
        w.settle();
      }
    } unmount{w};

    // Offline: the lead goes to the local store.
    waitForShown(w, "No leads yet");
    press(w, "Add lead");
    waitUntil(w, "the form", [&] { return fieldNamed(w, "Name *") != nullptr; });
    typeInto(w, "Name *", "Chikondi");
    gtk_tests::shootWindow(w, "crm_lead_form_new" + theme);
    // The form's save button has the same name as the list's button that opened the form.
    press(w, "Add lead");
    // Back on the list, which reads the store again.
    waitUntil(w, "the list again", [&] { return router.location() == "/crm/leads"; });
    waitForShown(w, "Pending sync");
    ASSERT_TRUE(mappedLabel(w, "Chikondi"));
    gtk_tests::shootWindow(w, "crm_leads_offline" + theme);

    // The row in the device's own table gives the id for the edit address; the back end does not
    // know this lead yet.
    const auto local = app.sql("SELECT id FROM crm_leads");
    ASSERT_EQ(local.size(), 1u);
    const std::string localId = local[0]["id"].get<std::string>();
    router.go("/crm/leads/local/" + localId + "/edit");
    // Waits for the stored name and not just for the field, because a load that finished later
    // could replace the text typed next.
    waitUntil(w, "the edit form", [&] {
      GtkWidget* name = fieldNamed(w, "Name *");
      return name && GTK_IS_ENTRY(name) && std::string(gtk_entry_get_text(GTK_ENTRY(name))) == "Chikondi";
    });
    typeInto(w, "Name *", "Chikondi Banda");
    gtk_tests::shootWindow(w, "crm_lead_form_edit" + theme);
    press(w, "Save changes");
    // Saving from this address leads to the CRM home, whereas the form for a new lead went back to
    // the list.
    waitUntil(w, "the CRM page", [&] { return router.location() == "/crm"; });
    EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 0u);
    EXPECT_TRUE(backend->leads.empty());
    // The screens that follow are taken without the message over them.
    waitUntil(w, "\"Lead saved\" to go", [&] { return mappedLabel(w, "Lead saved") == nullptr; });

    // The link returns and one pass runs: one POST of the last name.
    app.network().current = LinkKind::wifi;
    auto sync = app.container().read(offline::syncServiceProvider);
    // Passes run only on request here, so this one call accounts for the writes counted below.
    runUntilComplete(sync->syncAll(offline::SyncScope::full));
    EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 1u);
    // The rename was made before the lead had been sent, so it goes out within the create and
    // needs no update of its own.
    EXPECT_EQ(requestsWithMethod(app, "PUT"), 0u);
    ASSERT_EQ(backend->leads.size(), 1u);
    const auto& [serverId, lead] = *backend->leads.begin();
    EXPECT_EQ(lead["name"], "Chikondi Banda");
    // The row is looked up by its old local id: syncing keeps that id and adds the server's beside
    // it, so addresses made offline stay valid.
    const auto synced = app.sql("SELECT server_id, sync_status FROM crm_leads WHERE id = ?", {localId});
    ASSERT_EQ(synced.size(), 1u);
    EXPECT_EQ(synced[0]["server_id"], serverId);
    EXPECT_EQ(synced[0]["sync_status"], "synced");

    router.go("/crm/leads");
    waitForShown(w, "Chikondi Banda");
    // The count is taken once the list is on screen, so that its own first read is not mistaken
    // for the refresh. If it stands at 2, the wait below ends when it reaches 3.
    const std::size_t reads = app.requestsTo("GET", "/crm/leads");
    pullToRefresh(w, "Chikondi Banda");
    waitUntil(w, "the list read again", [&] { return app.requestsTo("GET", "/crm/leads") == reads + 1; });
    waitForShown(w, "Chikondi Banda");
    EXPECT_FALSE(mappedLabel(w, "Pending sync"));
    gtk_tests::shootWindow(w, "crm_leads_online" + theme);

    // "Select Chikondi Banda" names the row's selection control, which can be pressed once bulk
    // mode is on. The mode is left again below, so the next page starts without a selection.
    press(w, "Bulk select");
    press(w, "Select Chikondi Banda");
    waitForShown(w, "1 selected");
    gtk_tests::shootWindow(w, "crm_leads_bulk" + theme);
    press(w, "Exit bulk mode");

    router.go("/sheets");
    waitForShown(w, "Open quick add");
    press(w, "Open quick add");
    waitForShown(w, "Quick add lead");
    typeInto(w, "Name *", "Ama Phiri");
    gtk_tests::shootWindow(w, "crm_quick_add" + theme);
    // Escape closes the sheet with "Ama Phiri" typed but not saved; the count of leads at the end
    // would show it if closing had saved the form.
    gtk_tests::pressKey(w.window(), GDK_KEY_Escape);
    waitUntil(w, "the quick-add sheet to close", [&] { return mappedLabel(w, "Quick add lead") == nullptr; });

    press(w, "Open activity sheet");
    waitForShown(w, "Log activity");
    typeInto(w, "What happened? *", "Called about 200 point-of-lay pullets");
    gtk_tests::shootWindow(w, "crm_activity_sheet" + theme);
    // The typed activity is dropped in the same way, and the last check looks for a POST of it.
    gtk_tests::pressKey(w.window(), GDK_KEY_Escape);
    waitUntil(w, "the activity sheet to close", [&] { return mappedLabel(w, "Log activity") == nullptr; });
    // Nothing of the sheets was saved.
    EXPECT_EQ(backend->leads.size(), 1u);
    EXPECT_EQ(app.requestsTo("POST", "/crm/leads/" + std::to_string(serverId) + "/activities"), 0u);
  }
}

}  // namespace
}  // namespace hub::crm::leads_window
