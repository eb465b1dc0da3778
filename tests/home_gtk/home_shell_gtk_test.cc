/*
 * Runs the whole app in a real GTK window against a fake back end and checks the signed-in home
 * shell by its labels, accessible tab names and screenshots. Each test holds an in-memory secret
 * store and a window, then signs in as a farmer through the app's own start-up and auth notifier.
 * The back end, preferences and app container are reached through process-wide accessors, so
 * sign-in clears the preferences and starts the app anew each time. Waiting is done by polling the
 * main loop, and a wait that runs out is silent, so an expectation has to follow wherever the
 * outcome matters.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <glib.h>

#include <map>

#include "app/app_router.h"
#include "app/app_start_up.h"
#include "core/config/api_endpoint_preset.h"
#include "core/config/app_config.h"
#include "core/session/auth_provider.h"
#include "core/theme/theme_mode_notifier.h"
#include "core/utils/asset_text.h"
#include "engine/async/main_loop.h"
#include "engine/embed/messenger.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/ui.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/prefs/preferences.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/provider_container.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/fake_backend.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/source_assets.h"

namespace {

using Json = nlohmann::json;

// The secure-storage plug-in, kept in memory for the test.
struct SecretsInMemory {
  // Declared before the handler that uses it, so it is built first and destroyed last.
  std::map<std::string, std::string> values;
  // The handler captures `this`, so the struct must stay where it was built for as long as the
  // handler is registered.
  engine::Messenger::ScopedHandler handler{"quorvel_hub/secure_storage",
                                           [this](engine::MethodCall call) -> engine::Task<Json> {
                                             const std::string key = call.args.value("key", "");
                                             if (call.method == "write") values[key] = call.args.value("value", "");
                                             if (call.method == "delete") values.erase(key);
                                             if (call.method == "read") {
                                               // A key that was never written, or was deleted, is
                                               // answered with a null Json and not with an error.
                                               auto it = values.find(key);
                                               co_return it == values.end() ? Json() : Json(it->second);
                                             }
                                             co_return Json();
                                           }};
};

// Gives up after 500 rounds of 10 ms, about 5 s plus the time spent in the loop, and reports
// nothing. `done` is tested before each round, so a condition that already holds costs only the
// final settle.
void settleUntil(gtk_tests::Window& w, const std::function<bool()>& done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    engine::drainMainLoop();
    g_usleep(10'000);
  }
  w.settle();
}

// The mapped tab whose accessible name is `name` (or begins with it and a comma).
GtkWidget* tabNamed(GtkWidget* root, const std::string& name) {
  return gtk_tests::findWidget(root, [&](GtkWidget* w) {
    if (!GTK_IS_BUTTON(w) || !gtk_widget_get_mapped(w)) return false;
    AtkObject* a = gtk_widget_get_accessible(w);
    // The role keeps out ordinary buttons that happen to carry the same name as a tab.
    if (!a || atk_object_get_role(a) != ATK_ROLE_PAGE_TAB) return false;
    const char* n = atk_object_get_name(a);
    if (!n) return false;
    const std::string text = n;
    // The comma lets a tab add details to its name: "Messages" finds "Messages, 3" but not
    // "Messages archive".
    return text == name || text.rfind(name + ",", 0) == 0;
  });
}

// Built on the first call and never deleted, so all tests in the process share one server, and its
// recorded requests pile up across them.
testsupport::FakeBackend* server() {
  static testsupport::FakeBackend* server = [] {
    const char* tmp = g_getenv("QH_TEST_TMP");
    // Set during the first call, which signInAsFarmer makes before it touches the preferences or
    // starts the app. TRUE replaces a value already in the environment.
    g_setenv("QH_CONFIG_DIR", (std::string(tmp ? tmp : g_get_tmp_dir()) + "/home-gtk-config").c_str(), TRUE);
    testsupport::useScratchFolders();
    auto* s = new testsupport::FakeBackend();
    // The same object answers the login and both profile requests, so fetching the user again does
    // not change who is signed in.
    const Json farmer{{"id", 1}, {"full_name", "Chikondi Phiri"}, {"role", "farmer"}, {"email", "chikondi@example.mw"}};
    s->onJson("POST", "/api/v1/auth/login/email",
              {{"access_token", "a"}, {"refresh_token", "r"}, {"expires_in", 3600}, {"user", farmer}});
    s->onJson("GET", "/api/v1/auth/me", farmer);
    s->onJson("GET", "/api/v1/users/me", farmer);
    s->onJson("GET", "/api/v1/users/me/summary", {{"orders_count", 4}, {"farms_count", 2}, {"max_streak", 3}});
    // The total matches its parts: 3 messages and 1 order make 4.
    s->onJson("GET", "/api/v1/notifications/unread-summary",
              {{"total", 4}, {"by_type", {{"message_new", 3}, {"order_placed", 1}}}});
    // The first activity's type, farm_log_created, is what appears as "Farm Log Created", the
    // label signInAsFarmer waits for last.
    s->onJson("GET", "/api/v1/activities/recent",
              {{"items",
                {{{"activity_type", "farm_log_created"}, {"activity_metadata", {{"farm_id", 1}}}},
                 {{"activity_type", "order_placed"}, {"activity_metadata", {{"order_id", 3}}}}}}});
    s->onJson("GET", "/api/v1/farmers/farms", {{"items", Json::array()}, {"total", 0}});
    return s;
  }();
  return server;
}

// Starts the app in `w` and signs in as the farmer, who lands on the home tab.
void signInAsFarmer(gtk_tests::Window& w, const char* mode) {
  // The `::` is needed because the local variable hides the function of the same name.
  testsupport::FakeBackend* server = ::server();
  auto& prefs = platform::prefs::Preferences::shared();
  // Cleared first so that nothing an earlier test stored reaches this start-up; the keys set next
  // are then the only ones.
  prefs.clear();
  prefs.setString(hub::theme::kThemeModeKey, mode);
  // With onboarding marked as done, start-up is expected to stop at /login.
  prefs.setBool(hub::onboarding::kOnboardingCompleteKey, true);
  // The custom preset goes with the base URL set next, which points the app at the fake server.
  prefs.setString(hub::kApiEndpointPresetKey, "custom");
  prefs.setString(hub::kApiCustomBaseUrlKey, server->baseUrl());
  hub::setAssetsFolder(testsupport::sourceAssetsFolder());
  engine::runUntilComplete(hub::runStartUp([&](engine::Node app) { w.mount(std::move(app)); }));
  auto& router = *hub::appContainer()->read(hub::routing::routerProvider);
  settleUntil(w, [&] { return router.location() == "/login"; });
  ASSERT_EQ(router.location(), "/login");
  // The sign-in the form runs, against the fake back end.
  EXPECT_TRUE(engine::runUntilComplete(
      hub::appContainer()->notifier(hub::authProvider).loginWithEmail("chikondi@example.mw", "secret-pass")));
  // The route can change before the shell is on screen, so the wait asks for a mapped tab as well.
  settleUntil(w, [&] { return router.location() == "/home" && tabNamed(w.window(), "Profile"); });
  // Lists every request the server has seen and the auth error, since the assertion below would
  // only tell the location.
  if (router.location() != "/home") {
    for (const auto& r : server->requests()) ADD_FAILURE() << r.method << " " << r.path << " " << r.body;
    const auto& auth = hub::appContainer()->read(hub::authProvider);
    ADD_FAILURE() << "error: " << auth.error.value_or("none");
  }
  ASSERT_EQ(router.location(), "/home");
  settleUntil(w, [&] { return gtk_tests::findLabel(w.window(), "Farm Log Created") != nullptr; });
}

// The window is declared after the secrets and so is destroyed before them.
void signInAsFarmerThenShoot(const char* mode) {
  SecretsInMemory secrets;
  gtk_tests::Window w(1280, 800);
  // A fatal assertion in a helper returns only from that helper; this wrapper ends the caller too.
  ASSERT_NO_FATAL_FAILURE(signInAsFarmer(w, mode));

  for (const char* tab : {"Home", "Market", "Farms", "Messages", "Profile"})
    EXPECT_TRUE(tabNamed(w.window(), tab)) << tab;
  EXPECT_TRUE(gtk_tests::findLabel(w.window(), "Quorvel Hub"));
  EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(std::string("home_1280_") + mode + ".png")));
  EXPECT_GT(w.distinctColours(), 3);

  // A tab chosen by its accessible name shows its page.
  gtk_button_clicked(GTK_BUTTON(tabNamed(w.window(), "Profile")));
  settleUntil(w, [&] { return gtk_tests::findLabel(w.window(), "Sign out of your account") != nullptr; });
  EXPECT_TRUE(gtk_tests::findLabel(w.window(), "Sign out of your account"));
  gtk_button_clicked(GTK_BUTTON(tabNamed(w.window(), "Home")));
  w.settle();

  // Every area, its empty states and placeholders whole, at the common sizes.
  const std::string theme = std::string("_") + mode;
  w.expectEverythingReachable("home_home" + theme);
  for (const char* tab : {"Market", "Messages", "Profile"}) {
    gtk_button_clicked(GTK_BUTTON(tabNamed(w.window(), tab)));
    w.settle();
    w.expectEverythingReachable("home_" + std::string(tab) + theme);
    // "Seller hub" is a tab inside the Market page, found by the same role and name as the shell's
    // own tabs.
    if (std::string(tab) == "Market") {
      GtkWidget* hub = tabNamed(w.window(), "Seller hub");
      ASSERT_TRUE(hub);
      gtk_button_clicked(GTK_BUTTON(hub));
      settleUntil(w, [&] { return gtk_tests::findLabel(w.window(), "Seller hub") != nullptr; });
      w.expectEverythingReachable("home_seller_hub" + theme);
    }
  }
  // Returns to Home so that the 800-wide screenshot shows the same page as the 1280 one.
  gtk_button_clicked(GTK_BUTTON(tabNamed(w.window(), "Home")));
  w.settle();

  gtk_window_resize(GTK_WINDOW(w.window()), 800, 800);
  // A resize is only a request to the window manager, so wait until the window really has the new
  // width.
  settleUntil(w, [&] { return gtk_widget_get_allocated_width(w.window()) == 800; });
  w.settle();
  for (const char* tab : {"Home", "Market", "Farms", "Messages", "Profile"})
    EXPECT_TRUE(tabNamed(w.window(), tab)) << tab << " at 800";
  EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(std::string("home_800_") + mode + ".png")));

  // Swaps the app for an empty box, so its widgets go while the window and the secrets still
  // exist.
  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

TEST(HomeShellGtk, LightAfterSigningInAsAFarmer) { signInAsFarmerThenShoot("light"); }
TEST(HomeShellGtk, DarkAfterSigningInAsAFarmer) { signInAsFarmerThenShoot("dark"); }

// A page of the app that throws in its build: the error box in its place, in
// the app's look, and Back to the home shell, which keeps working.
TEST(HomeShellGtk, APageThatThrowsInItsBuildShowsTheErrorBoxAndBackLeavesIt) {
  SecretsInMemory secrets;
  gtk_tests::Window w(1280, 720);
  ASSERT_NO_FATAL_FAILURE(signInAsFarmer(w, "light"));
  auto& router = *hub::appContainer()->read(hub::routing::routerProvider);
  std::vector<std::string> logged;
  const auto previous = engine::setFaultLogger([&](const std::string& line) { logged.push_back(line); });
  // The page callback itself returns normally; the throw comes later, when the Builder it returned
  // is built.
  auto pushed = platform::pushBuiltPage(router, [](engine::BuildContext&, const platform::RouteState&) {
    return engine::Builder([](engine::BuildContext&) -> engine::Node { throw std::out_of_range("page build failed"); });
  });
  settleUntil(w, [&] { return gtk_tests::findLabel(w.window(), "Something went wrong on this page") != nullptr; });
  ASSERT_TRUE(gtk_tests::findLabel(w.window(), "Something went wrong on this page"));
  // The pushed page is logged under /home, the location it was pushed on, and the fault is logged
  // exactly once.
  EXPECT_EQ(logged, std::vector<std::string>{"Error on page /home: page build failed"});
  w.expectEverythingReachable("home_page_fault");

  // The search finds the label inside the button, so climb to the button that can be clicked.
  GtkWidget* back = gtk_widget_get_ancestor(gtk_tests::findLabel(w.window(), "Back"), GTK_TYPE_BUTTON);
  ASSERT_TRUE(back);
  gtk_button_clicked(GTK_BUTTON(back));
  settleUntil(w, [&] { return !gtk_tests::findLabel(w.window(), "Something went wrong on this page"); });
  EXPECT_FALSE(gtk_tests::findLabel(w.window(), "Something went wrong on this page"));
  gtk_button_clicked(GTK_BUTTON(tabNamed(w.window(), "Profile")));
  settleUntil(w, [&] { return gtk_tests::findLabel(w.window(), "Sign out of your account") != nullptr; });
  EXPECT_TRUE(gtk_tests::findLabel(w.window(), "Sign out of your account"));
  // Still one line: neither going Back nor changing tabs built the failing page again.
  EXPECT_EQ(logged.size(), 1u);
  // Put back while `logged` is still alive, because the test's logger holds a reference to it.
  engine::setFaultLogger(previous);

  w.mount(engine::SizedBox(0, 0));
  w.settle();
}

}  // namespace
