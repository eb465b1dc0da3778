/*
 * Walks a new user through the app in a real GTK window, once per theme: onboarding, Skip,
 * sign-in, then registration and the one-time code page. Each run empties the preferences, starts
 * the app, waits for the router to reach a page, and then takes a picture and checks that controls
 * are named and reachable. Both runs share one process and one preferences object, so the emptying
 * is what makes the second a first run again.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <glib.h>

#include "app/app_router.h"
#include "app/app_start_up.h"
#include "core/config/app_directories.h"
#include "core/theme/theme_mode_notifier.h"
#include "engine/async/main_loop.h"
#include "engine/ui/animation_controller.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/prefs/preferences.h"
#include "platform/state/provider_container.h"
#include "tests/gtk/gtk_fixture.h"

namespace {

platform::prefs::Preferences& freshProfile(const char* themeMode) {
  // Runs once per process, and before the shared preferences are opened below, so that they open
  // in the test's directory and not the user's.
  static bool once = [] {
    const char* tmp = g_getenv("QH_TEST_TMP");
    g_setenv("QH_CONFIG_DIR", (std::string(tmp ? tmp : g_get_tmp_dir()) + "/app-gtk-config").c_str(), TRUE);
    hub::useAppDirectories();
    return true;
  }();
  (void)once;
  auto& prefs = platform::prefs::Preferences::shared();
  // Also removes the onboarding-complete flag left by the run before, without which the app would
  // have no reason to show onboarding.
  prefs.clear();
  prefs.setString(hub::theme::kThemeModeKey, themeMode);
  return prefs;
}

// Sleeps at most 200 times 10 ms, about two seconds, and then returns without failing. Callers
// have to check the condition themselves where it matters.
void settleUntil(gtk_tests::Window& w, const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    engine::drainMainLoop();
    g_usleep(10'000);
  }
  w.settle();
}

// Every button, entry and toggle says what it is: its label, or for an
// icon-only button its tooltip.
std::vector<std::string> unnamedControls(GtkWidget* root) {
  std::vector<std::string> missing;
  // Toggle and check buttons derive from GtkButton, so they are included. Unmapped widgets are
  // skipped, as the user can't meet them.
  for (GtkWidget* w : gtk_tests::findWidgets(
           root, [](GtkWidget* w) { return gtk_widget_get_mapped(w) && (GTK_IS_BUTTON(w) || GTK_IS_ENTRY(w)); })) {
    AtkObject* a = gtk_widget_get_accessible(w);
    const char* name = a ? atk_object_get_name(a) : nullptr;
    // Keeps the type name, so a failed comparison shows which kinds of control lack a name.
    if (!name || !*name) missing.push_back(G_OBJECT_TYPE_NAME(w));
  }
  return missing;
}

// Whether `widget` lies wholly inside the visible part of the scroll view
// that holds it (a scroll view given too little height clips its content).
bool wholeInItsScrollView(GtkWidget* widget) {
  GtkWidget* view = gtk_widget_get_ancestor(widget, GTK_TYPE_SCROLLED_WINDOW);
  // Outside a scroll view nothing can be clipped by one.
  if (!view) return true;
  int x = 0, y = 0;
  if (!gtk_widget_translate_coordinates(widget, view, 0, 0, &x, &y)) return false;
  // Both edges count: at y = 700 a widget 40 high ends at 740 and fails in a view 720 high.
  return x >= 0 && y >= 0 && x + gtk_widget_get_allocated_width(widget) <= gtk_widget_get_allocated_width(view) &&
         y + gtk_widget_get_allocated_height(widget) <= gtk_widget_get_allocated_height(view);
}

// A failed ASSERT returns from this function only; the caller carries on. The click is emitted on
// the button itself, so no pointer position is involved.
void clickButton(GtkWidget* window, const std::string& label) {
  GtkWidget* text = gtk_tests::findLabel(window, label);
  ASSERT_TRUE(text) << label;
  GtkWidget* button = gtk_widget_get_ancestor(text, GTK_TYPE_BUTTON);
  ASSERT_TRUE(button) << label;
  gtk_button_clicked(GTK_BUTTON(button));
}

void firstRun(const char* mode) {
  freshProfile(mode);
  gtk_tests::Window w(1280, 720);
  engine::runUntilComplete(hub::runStartUp([&](engine::Node app) { w.mount(std::move(app)); }));
  auto& router = *hub::appContainer()->read(hub::routing::routerProvider);
  settleUntil(w, [&] { return router.location() == "/onboarding"; });
  ASSERT_EQ(router.location(), "/onboarding");
  GtkWidget* title = gtk_tests::findLabel(w.window(), "Welcome to Quorvel Hub");
  ASSERT_TRUE(title);
  EXPECT_TRUE(wholeInItsScrollView(title)) << "the first slide is clipped";
  EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(std::string("onboarding_") + mode + ".png")));
  // A blank page would have hardly more than one colour.
  EXPECT_GT(w.distinctColours(), 3);
  EXPECT_EQ(unnamedControls(w.window()), std::vector<std::string>{});
  w.expectEverythingReachable(std::string("onboarding_") + mode);

  clickButton(w.window(), "Skip");
  settleUntil(w, [&] { return router.location() == "/login?fromOnboarding=1"; });
  EXPECT_EQ(router.location(), "/login?fromOnboarding=1");
  // The sign-in form fades in: the picture is of the finished page.
  settleUntil(w, [] { return engine::AnimationController::running() == 0; });
  EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(std::string("sign_in_") + mode + ".png")));
  EXPECT_EQ(unnamedControls(w.window()), std::vector<std::string>{});
  w.expectEverythingReachable(std::string("sign_in_") + mode);
  // At the default window size the form's actions are in view, not below the edge.
  ASSERT_TRUE(w.resize(1280, 720));
  // The labels are measured, not the buttons around them.
  for (const char* action : {"Sign In", "Sign in with OTP", "Create Account"}) {
    GtkWidget* label = gtk_tests::findLabel(w.window(), action);
    ASSERT_TRUE(label) << action;
    EXPECT_TRUE(wholeInItsScrollView(label)) << action << " is cut at 1280 x 720";
  }
  // Skip must record onboarding as done, just as finishing it would.
  EXPECT_EQ(platform::prefs::Preferences::shared().getBool(hub::onboarding::kOnboardingCompleteKey), true);

  // The other signed-out pages a first user meets, as drawn in a real window.
  for (const auto& [location, name] :
       {std::pair{"/register", "register"}, std::pair{"/otp-verify?phone=%2B265991234567&sent=1", "one_time_code"}}) {
    // The plus sign of the phone number is written %2B, since a bare plus in a query can be read
    // as a space.
    router.go(location);
    settleUntil(w, [&] { return router.location() == location; });
    // Waits for the route first, so that the animations waited for here are those of the new page.
    settleUntil(w, [] { return engine::AnimationController::running() == 0; });
    EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(std::string(name) + "_" + mode + ".png")));
    EXPECT_EQ(unnamedControls(w.window()), std::vector<std::string>{}) << location;
    w.expectEverythingReachable(std::string(name) + "_" + mode);
  }
}

TEST(FirstRunGtk, LightOnboardingThenSignIn) { firstRun("light"); }
TEST(FirstRunGtk, DarkOnboardingThenSignIn) { firstRun("dark"); }

}  // namespace
