// The console's landing page, its sections by role and the logout
// confirmation it shares with the dashboard.

#include <gtest/gtest.h>

#include "features/admin/presentation/pages/admin_home_page.h"
#include "features/admin/presentation/widgets/admin_shell.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "tests/admin/admin_fixture.h"

using namespace engine;
using namespace hub;
using namespace hub::admin;
using hub::admin::testing::AdminApp;

// Checks the console's navigation first through plain functions of role, location and width, with
// no app running, then through the landing page on an AdminApp signed in with the role under test.
// The page tests open /admin/home, wait for one of its texts, act through the tester and settle
// before they read the router or the sign-in state.
TEST(AdminSections, EachRoleSeesItsEntriesAndTheLocationMarksOne) {
  for (const auto& [role, count] : std::vector<std::pair<std::optional<std::string>, size_t>>{
           {"moderator", 16}, {"admin", 16}, {"super_admin", 17}, {std::nullopt, 16}}) {
    SCOPED_TRACE(role.value_or("nobody"));
    EXPECT_EQ(AdminShell::navItemsForRole(role).size(), count);
    EXPECT_EQ(adminLinksForRole(role).size(), count);
  }
  const auto admin = AdminShell::navItemsForRole("admin");
  EXPECT_EQ(admin[static_cast<size_t>(AdminShell::selectedIndex(admin, "/admin/market-intelligence"))].label,
            "Market intel");
  // The back end closes deletion requests to an admin, and a location outside the role's entries
  // is expected to give index 0, which keeps the result usable as a subscript as above.
  EXPECT_EQ(AdminShell::selectedIndex(admin, "/admin/deletion-requests"), 0);

  struct Columns {
    double window, grid;
    int columns;
  };
  // Both widths count: a 1200 grid gives 5 columns in a 1400 window but only 2 in a 580 one.
  for (const Columns& c : {Columns{1000, 850, 4}, Columns{620, 380, 2}, Columns{580, 1200, 2}, Columns{1400, 1200, 5},
                           Columns{600, 300, 2}}) {
    EXPECT_EQ(adminHomeColumns(c.window, c.grid), c.columns) << c.window << " / " << c.grid;
  }
}

TEST(AdminHomePage, ShowsTheRolesTilesAndEachReplacesTheLocation) {
  for (const char* role : {"moderator", "super_admin"}) {
    SCOPED_TRACE(role);
    AdminApp app(role);
    app.go("/admin/home");
    app.waitFor("Choose a section below to manage the platform.");
    EXPECT_EQ(app.tester.exists(byText("Deletion requests")), std::string(role) == "super_admin");
    EXPECT_FALSE(app.tester.exists(byTooltip("Dashboard"))) << "no rail on the home page";
    app.tester.tap(byText("Platform monitor"));
    app.settle();
    EXPECT_EQ(app.router().location(), "/admin/monitor");
    EXPECT_FALSE(app.router().canPop()) << "a tile replaces the location";
  }
}

TEST(AdminHomePage, LogoutAsksFirstAndOnlyLogoutSignsOut) {
  hub::onboarding::OnboardingRegistry::setComplete(true);
  AdminApp app("admin");
  app.go("/admin/home");
  app.waitFor("Admin Home");
  // The dialog is opened anew in each round, so leaving it one way must not stop it from opening
  // again.
  for (const char* leave : {"Cancel", "Escape"}) {
    SCOPED_TRACE(leave);
    app.tester.tap(byTooltip("Logout"));
    app.tester.expectText("Are you sure you want to log out?");
    if (std::string(leave) == "Escape")
      app.tester.key("Escape");
    else
      app.tester.tap(byText("Cancel"));
    app.settle();
    app.tester.expectNoText("Are you sure you want to log out?");
    EXPECT_TRUE(app.container().read(authProvider).isAuthenticated);
    EXPECT_EQ(app.router().location(), "/admin/home");
  }
  app.tester.tap(byTooltip("Logout"));
  // The last match is taken because the same text may also stand elsewhere while the dialog is
  // open.
  app.tester.tap(byText("Logout").last());
  app.settle();
  EXPECT_FALSE(app.container().read(authProvider).isAuthenticated);
  EXPECT_EQ(app.router().location(), "/login");
}
