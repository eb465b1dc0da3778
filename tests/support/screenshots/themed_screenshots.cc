/*
 * Mounts content under a theme in a test window, waits for a label that marks it ready, runs the
 * shot's optional action, then saves and checks the picture. shootRoute goes through shootThemed,
 * which goes through shootWindow, so all three share the same checks.
 */
#include "tests/support/screenshots/themed_screenshots.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/routing/router.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/provider_scope.h"

namespace gtk_tests {

void waitForLabel(Window& w, const std::string& text) {
  for (int i = 0; i < 400 && !findLabel(w.window(), text); ++i) {
    w.settle();
    g_usleep(5'000);
  }
  ASSERT_TRUE(findLabel(w.window(), text)) << text;
}

void scrollToEnd(Window& w) {
  for (int pass = 0; pass < 2; ++pass) {
    // The scrollers are collected afresh on each pass, since settling may have built new ones.
    for (GtkWidget* scroller : findWidgets(w.window(), [](GtkWidget* g) { return GTK_IS_SCROLLED_WINDOW(g); })) {
      GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
      gtk_adjustment_set_value(a, gtk_adjustment_get_upper(a));
    }
    for (int i = 0; i < 4; ++i) w.settle();
  }
}

void shootThemed(testsupport::AppHarness& app, engine::Node content, const Shot& shot) {
  const auto& themes = hub::theme::AppTheme::defaultTheme();
  const std::string name = shot.name + (shot.dark ? "_dark" : "_light");
  Window w(1280, 900);
  w.mount(platform::ProviderScope(
      app.container(), hub::theme::themed(shot.dark ? themes.darkTheme : themes.lightTheme, std::move(content))));
  // Unmounted on every way out, so that a failed wait leaves no page running.
  struct Unmount {
    Window& w;
    ~Unmount() {
      w.mount(engine::SizedBox(0, 0));
      w.settle();
    }
  } unmount{w};
  waitForLabel(w, shot.ready);
  // A fatal assertion in a helper returns only from that helper, so the failure has to be tested
  // for here before going on.
  if (::testing::Test::HasFatalFailure()) return;
  if (shot.act) shot.act(w);
  if (::testing::Test::HasFatalFailure()) return;
  shootWindow(w, name);
}

void shootWindow(Window& w, const std::string& name) {
  w.settle();
  w.settle();
  const std::string path = scratchPath(name + ".png");
  ASSERT_TRUE(w.screenshot(path)) << path;
  // A blank or flatly filled window has too few colours to pass.
  EXPECT_GT(w.distinctColours(), 3) << path;
  w.expectEverythingReachable(name);
}

void shootRoute(testsupport::AppHarness& app, std::vector<platform::RouteNode> routes, const std::string& location,
                const Shot& shot) {
  // The router lives in this frame; shootThemed unmounts the view before it returns, so the view
  // is gone before the router is destroyed.
  platform::Router router({.routes = std::move(routes), .initialLocation = location});
  shootThemed(app, engine::make<platform::RouterView>(router), shot);
}

}  // namespace gtk_tests
