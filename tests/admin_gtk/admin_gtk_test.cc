/*
 * Takes light and dark screenshots of the console's home, logout dialog, dashboard, analytics and
 * monitor in a real window. Most tests go through the fixture's `shoot`, which opens a route, runs
 * the test's own action and adds a narrow shot that is also checked for unseen content. The
 * dashboard as a home tab is built directly as a widget instead and skips that narrow step.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "features/admin/presentation/pages/admin_dashboard_page.h"
#include "tests/admin/admin_fixture.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::admin {
namespace {

using hub::admin::testing::AdminApp;
using hub::admin::testing::fullAnalytics;

class AdminGtk : public ::testing::Test {
 protected:
  void SetUp() override {
    app.useRealClock();
    app.analytics = fullAnalytics();
  }

  AdminApp app{"super_admin"};

  // The shot at the common sizes, and at 700 × 600, where the console's
  // rail gives way to the page alone.
  void shoot(const std::string& location, bool dark, const std::string& name, const std::string& ready,
             const std::function<void(gtk_tests::Window&)>& act = {}) {
    // Gives, for example, "admin_home_dark_700x600.png", so the light and dark shots don't
    // overwrite each other.
    const std::string narrow = name + (dark ? "_dark" : "_light") + "_700x600.png";
    gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), location,
                          {.name = name, .dark = dark, .ready = ready, .act = [act, narrow](gtk_tests::Window& w) {
                             // The test's action comes first, so an opened dialog is in the narrow
                             // shot too.
                             if (act) act(w);
                             // EXPECT rather than ASSERT: after a failure the remaining checks and
                             // the resize at the end still run.
                             EXPECT_TRUE(w.resize(700, 600)) << narrow << " does not fit";
                             EXPECT_TRUE(w.screenshot(gtk_tests::scratchPath(narrow)));
                             for (const std::string& problem : gtk_tests::unseenContent(w.window()))
                               ADD_FAILURE() << narrow << ": " << problem;
                             // Leaves the window at 1280 × 900, not at the narrow size, for
                             // whatever follows.
                             w.resize(1280, 900);
                           }});
  }
};

TEST_F(AdminGtk, Home) {
  for (bool dark : {false, true})
    shoot("/admin/home", dark, "admin_home", "Choose a section below to manage the platform.");
}

TEST_F(AdminGtk, LogoutDialog) {
  for (bool dark : {false, true})
    shoot("/admin/home", dark, "admin_logout", "Admin", [](gtk_tests::Window& w) {
      GtkWidget* logout = gtk_tests::findPushButton(w.window(), "Logout");
      // Stops before a missing button would be pressed as a null pointer.
      ASSERT_TRUE(logout);
      ASSERT_TRUE(gtk_tests::pressAccessibly(logout));
      gtk_tests::waitForLabel(w, "Are you sure you want to log out?");
    });
}

TEST_F(AdminGtk, DashboardInTheShell) {
  for (bool dark : {false, true}) shoot("/admin/dashboard", dark, "admin_dashboard", "Needs attention");
}

// Passes `true` to the page and opens no route, so it is drawn without going through the route
// table.
TEST_F(AdminGtk, DashboardAsTheHomeTab) {
  for (bool dark : {false, true})
    gtk_tests::shootThemed(app, engine::make<AdminDashboardPage>(true),
                           {.name = "admin_dashboard_tab", .dark = dark, .ready = "Needs attention"});
}

TEST_F(AdminGtk, Analytics) {
  for (bool dark : {false, true}) shoot("/admin/analytics", dark, "admin_analytics", "Platform Statistics");
}

TEST_F(AdminGtk, Monitor) {
  for (bool dark : {false, true}) shoot("/admin/monitor", dark, "admin_monitor", "Total users");
}

}  // namespace
}  // namespace hub::admin
