// The collaboration pages in a real window: the list (with the invitations
// banner) at three widths, the create page, the invited view, the detail
// page with its waiting-changes band and the error screen.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/collaboration/collaboration_backend.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::collaboration {
namespace {

using testing::kViewer;

// Drives the collaboration pages in a GTK window against a fake back end and leaves screenshots of
// them. The fixture seeds three collaborations before each of its tests, and shoot opens a route
// in the light and then the dark theme, waits for a label that proves the page is ready and may
// run an extra step on the window. The last test stands apart: it builds its own harness, router
// and window, makes a collaboration offline, runs one sync pass and opens the result. Helpers at
// namespace level find widgets by text or accessible name and wait on the main loop.
class CollaborationGtk : public ::testing::Test {
 protected:
  // The invite on collaboration 2 is what the list test's banner text counts, so a second invite
  // here would break its "1 pending invite" label. Collaboration 3 is changed after add, straight
  // in the backend's stored data.
  void SetUp() override {
    app.useRealClock();
    backend->add(1, "Egg pool", kViewer, {{{"user_id", 2}, {"status", "accepted"}, {"full_name", "Chikondi"}}});
    backend->add(2, "Broiler growers of the northern region, second season", 3);
    backend->invite(2);
    backend->add(3, "Feed bulk buying", 4);
    backend->collaborations[3]["status"] = "completed";
  }

  // Light and dark.
  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&, const std::string& theme)>& act = {}) {
    // Both themes share one harness, so whatever the light pass changes in the app or the backend
    // is still there for the dark pass.
    for (const bool dark : {false, true})
      gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), location,
                            {.name = name, .dark = dark, .ready = ready, .act = [act, dark](gtk_tests::Window& w) {
                               // The default act is an empty std::function, and calling one
                               // throws, so it is tested first.
                               if (act) act(w, dark ? "dark" : "light");
                             }});
  }

  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  // Declared after app because its initialiser uses app, and members are initialised in
  // declaration order.
  std::shared_ptr<testing::CollaborationBackendState> backend = testing::serveCollaborations(app);
};

TEST_F(CollaborationGtk, TheListAtThreeWidths) {
  shoot("/collaborations", "collaboration_list", "You have 1 pending invite. Accept or decline below.",
        [](gtk_tests::Window& w, const std::string& theme) {
          // One mounted page is resized three times, so the shots also show that the layout adapts
          // in place. In the dark pass the first file is collaboration_list_dark_500x720.png.
          for (int width : {500, 900, 1300}) {
            const std::string shot = "collaboration_list_" + theme + "_" + std::to_string(width) + "x720.png";
            EXPECT_TRUE(w.resize(width, 720)) << shot;
            EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(shot)));
            // Each problem is recorded as a non-fatal failure under the shot's name, so one bad
            // width doesn't hide the others.
            for (const std::string& problem : gtk_tests::unseenContent(w.window()))
              ADD_FAILURE() << shot << ": " << problem;
          }
          w.resize(1280, 720);
        });
}

TEST_F(CollaborationGtk, TheCreatePage) {
  shoot("/collaborations/new", "collaboration_create",
        "Create a group to combine resources and track profits transparently.");
}

TEST_F(CollaborationGtk, TheInvitedView) {
  shoot("/collaborations/2", "collaboration_invited",
        "You've been invited to this collaboration. Accept to see details and participate.");
}

TEST_F(CollaborationGtk, TheDetailWithChangesWaiting) {
  // The local row must exist before the route opens. Its server_id 1 ties it to the seeded
  // collaboration 1, and its sync_status 'modified' marks an edit not yet sent, which is what the
  // band reports.
  app.sql(
      "INSERT INTO collaborations (id, server_id, name, purpose, status, distribution_mode, currency, sync_status, "
      "created_at, updated_at, owner_user_id) VALUES ('c1', 1, 'Egg pool', 'Hatch eggs together', 'completed', "
      "'proportional', 'MWK', 'modified', 1, 1, 1)");
  shoot("/collaborations/1", "collaboration_detail", "Changes saved on this device wait to sync");
}

TEST_F(CollaborationGtk, TheErrorScreen) {
  // Set before the route opens, so the page's first load already gets the 500. SetUp adds no
  // collaboration 9.
  backend->failures["/collaborations/9"] = 500;
  shoot("/collaborations/9", "collaboration_error", "Failed to load collaboration");
}

// Matches the whole text, and skips labels that exist but aren't on screen. Null means no match,
// which lets callers wait for a label to go as well as to come.
GtkWidget* mappedLabel(gtk_tests::Window& w, const std::string& text) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
  });
}

// Finds an input by its accessible name. That name may be null, so it is tested before the
// comparison with a std::string.
GtkWidget* fieldNamed(gtk_tests::Window& w, const std::string& label) {
  return gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    if (!(GTK_IS_ENTRY(g) || GTK_IS_TEXT_VIEW(g)) || !gtk_widget_get_mapped(g)) return false;
    const char* n = atk_object_get_name(gtk_widget_get_accessible(g));
    return n && label == n;
  });
}

void waitUntil(gtk_tests::Window& w, const std::string& what, const std::function<bool()>& done) {
  try {
    // A wait that runs out ends in an exception, turned here into a recorded failure that names
    // what was awaited. The calling test still goes on, so its own assertions must guard any
    // pointer it uses next.
    engine::iterateUntil(done, std::chrono::seconds(10));
  } catch (const std::exception&) {
    ADD_FAILURE() << what << " never came";
    return;
  }
  for (int i = 0; i < 3; ++i) w.settle();
}

// The ASSERT leaves this helper alone, not the test that called it.
void typeInto(gtk_tests::Window& w, const std::string& label, const std::string& text) {
  GtkWidget* entry = fieldNamed(w, label);
  ASSERT_TRUE(entry) << label;
  if (GTK_IS_ENTRY(entry))
    gtk_entry_set_text(GTK_ENTRY(entry), text.c_str());
  else
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(entry)), text.c_str(), -1);
  w.settle();
}

// As a new user would: offline, a collaboration is made; the list shows it
// waiting; the link returns and one pass sends it; its card opens it.
TEST(CollaborationGtkFlow, MadeOfflineItReachesTheServerAndOpens) {
  // A fresh harness instead of the fixture's, because the flow needs an empty server: it first
  // waits for the empty list and later expects exactly one collaboration.
  testsupport::AppHarness app("farmer", {.localDatabase = true, .syncOnlyWhenAsked = true});
  app.useRealClock();
  auto backend = testing::serveCollaborations(app);
  // The link is cut before the window mounts, so the first load is offline too.
  app.network().current = platform::connectivity::LinkKind::none;
  const auto& themes = theme::AppTheme::defaultTheme();
  platform::Router router({.routes = testsupport::AppHarness::routeTable(), .initialLocation = "/collaborations"});
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(app.container(),
                                  theme::themed(themes.lightTheme, engine::make<platform::RouterView>(router))));
  // Swaps the page for an empty box at scope end, also when an ASSERT returns early. Being
  // declared last, it runs before the window, router and harness that the page uses are destroyed.
  struct Unmount {
    gtk_tests::Window& w;
    ~Unmount() {
      w.mount(engine::SizedBox(0, 0));
      w.settle();
    }
  } unmount{w};

  waitUntil(w, "the empty list", [&] { return mappedLabel(w, "No collaborations yet") != nullptr; });
  GtkWidget* create = gtk_tests::findPushButton(w.window(), "Create");
  ASSERT_TRUE(create);
  gtk_button_clicked(GTK_BUTTON(create));
  waitUntil(w, "the form", [&] { return fieldNamed(w, "Name *") != nullptr; });
  typeInto(w, "Name *", "Egg pool");
  typeInto(w, "Purpose *", "Hatch eggs together");
  // The text "Create" alone is ambiguous, so the form's button is told apart by the route and by a
  // width above 300 pixels.
  GtkWidget* save = gtk_tests::findWidget(w.window(), [&](GtkWidget* g) {
    return GTK_IS_BUTTON(g) && gtk_widget_get_mapped(g) && router.location() == "/collaborations/new" &&
           gtk_tests::findLabel(g, "Create") != nullptr && gtk_widget_get_allocated_width(g) > 300;
  });
  ASSERT_TRUE(save);
  gtk_button_clicked(GTK_BUTTON(save));
  waitUntil(w, "the list again", [&] { return mappedLabel(w, "Syncing…") != nullptr; });
  EXPECT_EQ(router.location(), "/collaborations");
  // Saving offline must not reach the server: the list shows the local row while the POST count is
  // still 0.
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/"), 0u);

  app.network().current = platform::connectivity::LinkKind::wifi;
  // The harness syncs only when asked, so the restored link sends nothing by itself. This one pass
  // must account for the single POST expected next.
  engine::runUntilComplete(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  EXPECT_EQ(app.requestsTo("POST", "/collaborations/"), 1u);
  ASSERT_EQ(backend->collaborations.size(), 1u);
  waitUntil(w, "the badge to go", [&] { return mappedLabel(w, "Syncing…") == nullptr; });
  GtkWidget* card = mappedLabel(w, "Egg pool");
  ASSERT_TRUE(card);
  // The card is pressed as assistive technology would: the nearest
  // pressable widget around its name.
  bool pressed = false;
  // The label itself may not be pressable, so the search climbs its parents and stops at the first
  // that accepts the press, or past the top with pressed still false.
  for (GtkWidget* g = card; g && !pressed; g = gtk_widget_get_parent(g)) pressed = gtk_tests::pressAccessibly(g);
  ASSERT_TRUE(pressed);
  w.settle();
  // The id is read from the backend's one entry, since the server side chose it during the sync.
  const std::string detail = "/collaborations/" + std::to_string(backend->collaborations.begin()->first);
  // The location can change before the page has loaded, so the "Members" label is awaited as well.
  waitUntil(w, "the detail page", [&] { return router.location() == detail && mappedLabel(w, "Members"); });
  gtk_tests::shootWindow(w, "collaboration_flow_detail_light");
}

}  // namespace
}  // namespace hub::collaboration
