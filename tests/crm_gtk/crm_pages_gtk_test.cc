/*
 * Drives the CRM pages through a router in a GTK window on a fake back end, with a local database
 * on the device. The first test works offline from the home page, then brings the link back, runs
 * one sync pass and counts what reached the server. The second fills the back end and takes shots
 * of the detail, the board, the lost dialog and the home, and last the detail offline. Both share
 * the fixture's offline switch, and sync passes are started by the tests themselves, which keeps
 * the request counts exact.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <functional>

#include "core/offline/sync_providers.h"
#include "core/offline/sync_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/main_loop.h"
#include "features/crm_leads/presentation/widgets/mark_as_lost_dialog.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/crm/crm_backend.h"
#include "tests/crm/crm_page_routes.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::crm {
namespace {

using crm_leads::showMarkAsLostDialog;
using namespace engine;
using nlohmann::json;
using platform::connectivity::LinkKind;

// Runs the window until `done` holds (about four seconds at most).
bool settleUntil(gtk_tests::Window& w, const std::function<bool()>& done) {
  // The condition is tested before each round, so one that already holds costs no wait, and once
  // more for the return value, so it must bear being called repeatedly. Running out of time is
  // only reported through the result; callers that depend on it wrap the call in ASSERT_TRUE.
  for (int i = 0; i < 800 && !done(); ++i) {
    w.settle();
    g_usleep(5'000);
  }
  return done();
}

// Matches the whole text exactly and keeps the order of the widget tree. Labels that are not
// mapped, such as those on a hidden page, are left out.
std::vector<GtkWidget*> mappedLabels(gtk_tests::Window& w, const std::string& text) {
  return gtk_tests::findWidgets(w.window(), [&](GtkWidget* g) {
    return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
  });
}

// Clicks the button around the last label `text` the window shows (a sheet's
// or a dialog's comes after the page's).
void clickLast(gtk_tests::Window& w, const std::string& text) {
  auto labels = mappedLabels(w, text);
  ASSERT_FALSE(labels.empty()) << text;
  GtkWidget* button = gtk_widget_get_ancestor(labels.back(), GTK_TYPE_BUTTON);
  ASSERT_TRUE(button) << text;
  gtk_button_clicked(GTK_BUTTON(button));
  w.settle();
}

// Clicks the button labelled `text` nearest to the label `anchor` (in the
// same sheet or dialog).
void clickNear(gtk_tests::Window& w, const std::string& anchor, const std::string& text) {
  auto anchors = mappedLabels(w, anchor);
  ASSERT_FALSE(anchors.empty()) << anchor;
  // Climbs from the anchor one parent at a time and searches the whole subtree at each step, so
  // the first hit lies in the smallest container that holds both texts. For "Quick add lead" and
  // "Add lead" that is the sheet, reached before the page whose own "Add lead" button would match
  // too.
  for (GtkWidget* up = anchors.back(); up; up = gtk_widget_get_parent(up)) {
    GtkWidget* label = gtk_tests::findWidget(up, [&](GtkWidget* g) {
      return GTK_IS_LABEL(g) && gtk_widget_get_mapped(g) && text == gtk_label_get_text(GTK_LABEL(g));
    });
    if (!label) continue;
    GtkWidget* button = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
    // A matching label that is not inside a button fails here; the climb does not go on to look
    // for another.
    ASSERT_TRUE(button) << text;
    gtk_button_clicked(GTK_BUTTON(button));
    w.settle();
    return;
  }
  ADD_FAILURE() << "no " << text << " near " << anchor;
}

GtkWidget* mappedEntry(gtk_tests::Window& w, const std::function<bool(GtkWidget*)>& also = {}) {
  // Returns the first shown entry that passes the extra test, or null. An empty `also` accepts any
  // shown entry.
  return gtk_tests::findWidget(
      w.window(), [&](GtkWidget* g) { return GTK_IS_ENTRY(g) && gtk_widget_get_mapped(g) && (!also || also(g)); });
}

struct CrmPagesGtk : ::testing::Test {
  void SetUp() override {
    app.useRealClock();
    // Without a link the back end cannot be reached: its answers are dropped.
    auto offline = offline_;
    // The handler captures copies of the two shared pointers instead of the fixture. It reads the
    // flag at each request, so setOffline takes effect without registering the handler again.
    auto s = backend;
    app.server.on("GET", "/api/v1/crm/summary", [s, offline](const testsupport::RecordedRequest&) {
      return *offline ? testsupport::Reply::dropped() : testsupport::Reply::json(s->summary());
    });
  }
  void setOffline(bool offline) {
    *offline_ = offline;
    // Sets what a connectivity check finds but announces no change; a test that needs the change
    // noticed calls report() as well.
    app.network().current = offline ? LinkKind::none : LinkKind::wifi;
  }
  void shoot(const std::string& location, const std::string& name, const std::string& ready,
             std::function<void(gtk_tests::Window&)> act = {}) {
    // One call makes two shots, so `act` runs twice and must not depend on state that its first
    // run changed.
    for (bool dark : {false, true})
      gtk_tests::shootRoute(app, testing::crmPageRoutes(), location,
                            {.name = name, .dark = dark, .ready = ready, .act = act});
  }

  // With syncOnlyWhenAsked a pass runs when a test calls syncAll, so no background pass can send a
  // change early and upset the counts of POST and PUT.
  testsupport::AppHarness app{"farmer", {.localDatabase = true, .syncOnlyWhenAsked = true}};
  std::shared_ptr<testing::CrmBackendState> backend = testing::serveCrm(app);
  std::shared_ptr<std::atomic<bool>> offline_ = std::make_shared<std::atomic<bool>>(false);
};

// Offline from the home: a quick-added lead, renamed and given an activity,
// all on the device; when the link returns one pass sends each once.
TEST_F(CrmPagesGtk, ALeadMadeOfflineReachesTheBackEndInOnePass) {
  // Cut before the router and window exist, so the home page's very first read already fails and
  // shows "Failed to load".
  setOffline(true);
  platform::Router router({.routes = testing::crmPageRoutes(), .initialLocation = "/crm"});
  gtk_tests::Window w(1280, 720);
  w.mount(platform::ProviderScope(
      app.container(), theme::themed(theme::AppTheme::defaultTheme().lightTheme, make<platform::RouterView>(router))));
  gtk_tests::waitForLabel(w, "Failed to load");
  // A fatal failure inside a helper ends only that helper. This check ends the test too, before
  // the steps that need the page.
  ASSERT_FALSE(HasFatalFailure());

  clickLast(w, "Add lead");
  gtk_tests::waitForLabel(w, "Quick add lead");
  GtkWidget* name = mappedEntry(w);
  ASSERT_TRUE(name);
  gtk_entry_set_text(GTK_ENTRY(name), "Ama");
  // Lets the new text reach the form's state before the button that reads it is pressed.
  for (int i = 0; i < 5; ++i) w.settle();
  // The page behind the sheet has an "Add lead" button of its own, so the press is tied to the
  // sheet's title.
  clickNear(w, "Quick add lead", "Add lead");
  // Without a back end there is no server id yet, so the lead opens under an address made from its
  // local id. That address is kept, as it has to work again after the sync.
  ASSERT_TRUE(settleUntil(w, [&] { return router.location().starts_with("/crm/leads/local/"); })) << router.location();
  const std::string local = router.location();
  gtk_tests::waitForLabel(w, "Timeline");

  ASSERT_TRUE(gtk_tests::pressAccessibly(gtk_tests::findPushButton(w.window(), "Edit lead")));
  // Waits until the form has loaded the stored name. Typing earlier could be overwritten by the
  // load, and the value "Ama" is also what picks out the name field among the form's entries.
  ASSERT_TRUE(settleUntil(w, [&] {
    return mappedEntry(w, [](GtkWidget* g) { return std::string(gtk_entry_get_text(GTK_ENTRY(g))) == "Ama"; });
  }));
  gtk_entry_set_text(
      GTK_ENTRY(mappedEntry(w, [](GtkWidget* g) { return std::string(gtk_entry_get_text(GTK_ENTRY(g))) == "Ama"; })),
      "Ama Phiri");
  for (int i = 0; i < 5; ++i) w.settle();
  clickLast(w, "Save changes");
  // Both conditions are needed: the address shows that the form has closed, and the label shows
  // that the detail has read the new name.
  ASSERT_TRUE(settleUntil(w, [&] { return router.location() == local && !mappedLabels(w, "Ama Phiri").empty(); }));

  clickLast(w, "Log activity");
  gtk_tests::waitForLabel(w, "What happened? *");
  GtkWidget* summary = gtk_tests::findWidget(w.window(), [](GtkWidget* g) { return GTK_IS_TEXT_VIEW(g); });
  ASSERT_TRUE(summary);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(summary)), "Called", -1);
  for (int i = 0; i < 5; ++i) w.settle();
  clickNear(w, "What happened? *", "Save activity");
  ASSERT_TRUE(settleUntil(w, [&] { return !mappedLabels(w, "Called").empty(); }));
  EXPECT_EQ(mappedLabels(w, "Pending sync").size(), 2u);  // the lead and its activity
  // Nothing was written to the back end meanwhile.
  for (const auto& r : app.server.requests()) EXPECT_EQ(r.method, "GET") << r.path;

  setOffline(false);
  // setOffline changed only the value a check reads; this tells the listeners that the link is
  // back. The pass itself is still started by hand on the next line.
  app.network().report(LinkKind::wifi);
  runUntilComplete(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  ASSERT_EQ(backend->leads.size(), 1u);
  const auto& [id, lead] = *backend->leads.begin();
  EXPECT_EQ(lead["name"], "Ama Phiri");
  ASSERT_EQ(backend->leadActivities[id].size(), 1u);
  EXPECT_EQ(backend->leadActivities[id][0]["summary"], "Called");
  // The rename was made before the lead was ever sent, so it travels inside the one POST and no
  // PUT follows. The activity's POST carries the server's id in its path, so the lead has to be
  // sent first.
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads"), 1u);
  EXPECT_EQ(app.requestsTo("POST", "/crm/leads/" + std::to_string(id) + "/activities"), 1u);
  EXPECT_EQ(app.requestsTo("PUT", "/crm/leads/" + std::to_string(id)), 0u);

  // Opened again, the page reads the lead by the id the back end gave it.
  router.go("/crm");
  // Leaves the detail page first, so that going to the same local address builds it afresh and
  // makes it read the lead again.
  settleUntil(w, [&] { return router.location() == "/crm"; });
  router.go(local);
  // The address still holds the local id, yet the request must go out under the server's id, which
  // shows that the device has linked the two.
  ASSERT_TRUE(settleUntil(w, [&] { return app.requestsTo("GET", "/crm/leads/" + std::to_string(id)) > 0; }));
  gtk_tests::waitForLabel(w, "Called");
  EXPECT_TRUE(mappedLabels(w, "Pending sync").empty());
  // Takes the page down while the router and the container it uses are still alive.
  w.mount(SizedBox(0, 0));
  w.settle();
}

TEST_F(CrmPagesGtk, TheDetailTheBoardTheLostDialogAndTheHome) {
  auto& lead = backend->addLead({{"name", "Chikondi Banda"},
                                 {"stage", "quoted"},
                                 {"priority", "high"},
                                 {"assigned_to_user_id", 3},
                                 {"contact_phone", "+265 999 123 456"},
                                 {"contact_email", "chikondi@kukufarm.mw"},
                                 {"company_name", "Kuku Farm Supplies"},
                                 {"source", "market day"},
                                 {"estimated_value_mwk", 450000},
                                 {"notes", "Wants 200 point-of-lay hens before the rains."},
                                 {"next_follow_up_at", "2026-12-18T09:30:00Z"},
                                 {"tags", {{{"id", 1}, {"name", "layers"}}}}});
  // The id is copied here because the histories, the invoice and the detail address below are all
  // keyed by it.
  const std::int64_t id = lead["id"];
  backend->leadActivities[id] = {{{"id", 1},
                                  {"activity_type", "call"},
                                  {"summary", "Asked for a quote"},
                                  {"outcome", "interested"},
                                  {"occurred_at", "2026-12-15T10:00:00Z"}}};
  backend->stageHistory[id] = {{{"from_stage", nullptr}, {"to_stage", "new"}, {"changed_at", "2026-12-01T08:00:00Z"}},
                               {{"from_stage", "new"}, {"to_stage", "quoted"}, {"changed_at", "2026-12-15T10:00:00Z"}}};
  backend->invoices = {{{"id", 4},
                        {"lead_id", id},
                        {"document_type", "quote"},
                        {"invoice_number", "Q-0001"},
                        {"status", "sent"},
                        {"total", 150000}}};
  const char* names[] = {"Esi Mensah", "Kofi Tembo", "Thandi Phiri", "Yaw Chirwa", "Grace Mwale", "Joseph Banda"};
  const char* stages[] = {"new", "new", "contacted", "interested", "negotiating", "new"};
  // Puts three leads in "new" and one each in "contacted", "interested" and "negotiating". With
  // Chikondi in "quoted" five columns of the board are filled, while "won" and "lost" stay empty.
  for (int i = 0; i < 6; ++i)
    backend->addLead({{"name", names[i]},
                      {"stage", stages[i]},
                      {"contact_phone", "+265 88" + std::to_string(i)},
                      {"next_follow_up_at", "2026-12-16T12:00:00Z"}});
  // This activity has no type, outcome or time, so the timeline is also drawn for an entry with
  // just an id and a summary.
  backend->leadActivities[id].push_back({{"id", 2}, {"summary", "Sent the price list"}});

  const std::string detail = "/crm/leads/" + std::to_string(id);
  shoot(detail, "crm_lead_detail_online", "Asked for a quote");
  shoot("/crm/pipeline", "crm_pipeline_1280", "Thandi Phiri");
  shoot("/crm", "crm_home", "Quick actions");
  for (bool dark : {false, true}) {
    struct Opener final : StatefulComponent {
      struct S final : State<Opener> {
        Node build(BuildContext&) override {
          return Scaffold(
              {.body = Center(FilledButton({.onPressed = [this] { detach(open()); }, .label = "Mark lead as lost"}))});
        }
        // A member coroutine, because detach needs a task to run. It uses the state's context, so
        // the page has to stay mounted while the dialog is open.
        Task<void> open() { co_await showMarkAsLostDialog(context(), "Confirm"); }
      };
      std::unique_ptr<StateBase> createState() const override { return std::make_unique<S>(); }
    };
    gtk_tests::shootThemed(app, make<Opener>(),
                           {.name = "crm_mark_as_lost_dialog",
                            .dark = dark,
                            .ready = "Mark lead as lost",
                            .act = [](gtk_tests::Window& w) {
                              clickLast(w, "Mark lead as lost");
                              gtk_tests::waitForLabel(w, "Reason (optional)");
                            }});
  }

  // The board as a phone shows it, 500 wide.
  for (bool dark : {false, true}) {
    // Built by hand instead of through shoot(), because this shot needs a window of its own size.
    // The router is declared before the window and so outlives it.
    platform::Router router({.routes = testing::crmPageRoutes(), .initialLocation = "/crm/pipeline"});
    const auto& themes = theme::AppTheme::defaultTheme();
    gtk_tests::Window w(500, 800);
    w.mount(platform::ProviderScope(app.container(), theme::themed(dark ? themes.darkTheme : themes.lightTheme,
                                                                   make<platform::RouterView>(router))));
    gtk_tests::waitForLabel(w, "Phone view");
    for (int i = 0; i < 4; ++i) w.settle();
    // The dark round, for example, saves crm_pipeline_500_dark.png.
    const std::string path =
        gtk_tests::scratchPath(std::string("crm_pipeline_500_") + (dark ? "dark" : "light") + ".png");
    EXPECT_TRUE(w.screenshot(path)) << path;
    // Each problem is added as a failure that does not stop the test, so one run lists them
    // together.
    for (const auto& problem : gtk_tests::unseenContent(w.window())) ADD_FAILURE() << problem;
    w.mount(SizedBox(0, 0));
    w.settle();
  }

  // Offline the detail reads the copy the device keeps, which a pass fetched.
  runUntilComplete(app.container().read(offline::syncServiceProvider)->syncAll(offline::SyncScope::full));
  // The link goes down only after the pass, since the pass needs it to fetch the copy that this
  // last shot reads.
  setOffline(true);
  shoot(detail, "crm_lead_detail_offline", "Chikondi Banda");
}

}  // namespace
}  // namespace hub::crm
