// The profile tab: who is signed in and the account's actions.

#include <gtest/gtest.h>

#include "core/session/auth_provider.h"
#include "features/home/presentation/pages/profile_page.h"
#include "home_test_support.h"
#include "tests/support/app_harness/app_harness.h"

namespace hub::home_test {
namespace {

using namespace engine;

// After the harness's own session check, which would put its user back.
void signIn(testsupport::AppHarness& app, UserModel user) {
  pumpUntilOrFail(
      app, [&] { return app.container().notifier(authProvider).sessionChecked(); }, "session check");
  // Each test user gets id 1 here, so callers can leave the id out of their UserModel.
  user.id = 1;
  app.container().notifier(authProvider).setSignedIn(std::move(user));
  app.tester.pump();
}

// The page is shown before the user is set, so these expectations also need it to rebuild when
// authProvider changes.
TEST(ProfileTab, AVerifiedFarmerWithEmailAndPhone) {
  testsupport::AppHarness app("farmer");
  app.show(make<home::ProfilePage>());
  signIn(app, UserModel{.fullName = "Ada  Grace Banda",
                        .email = "ada@example.com",
                        .phoneNumber = "+265991",
                        .role = "farmer",
                        .isVerified = true,
                        .bio = "Layers in Zomba"});
  // Initials come from the first two words. The name has two spaces after "Ada", so a split that
  // kept the empty piece between them would not reach "Grace"; "Banda" adds no letter.
  app.tester.expectText("AG");
  app.tester.expectText("Farmer");
  app.tester.expectText("Your identity is verified");
  EXPECT_EQ(app.tester.count(byText("Verified")), 2);  // the pill and the row
  app.tester.expectText("ada@example.com");
  app.tester.expectText("+265991");
  app.tester.expectText("Layers in Zomba");
}

TEST(ProfileTab, OnlyAPhoneAndNoBio) {
  testsupport::AppHarness app("super_admin");
  app.show(make<home::ProfilePage>());
  signIn(app, UserModel{.fullName = "Sam", .phoneNumber = "+265", .role = "super_admin", .bio = ""});
  // Only the first letter of the role is raised; the underscore stays as it is.
  app.tester.expectText("Super_admin");
  app.tester.expectText("Phone");
  // No email was given, so its row has to be left out, not shown blank.
  app.tester.expectNoText("Email");
  app.tester.expectText("Verify Identity");
  app.tester.expectText("Upload Passport, Driving License or National ID");
}

// The dialog is opened three times and left by Cancel, by back and by Logout. The same button is
// tapped again each time, so the first two ways must close the dialog and leave the page usable.
TEST(ProfileTab, LogoutAsksFirstAndCancelKeepsTheUser) {
  testsupport::AppHarness app("customer");
  app.go("/home");
  // At 599 wide the shell has to show the bottom bar, because the select below looks for a
  // NavigationBar and not a rail.
  app.tester.setWindowSize({599, 900});
  app.tester.pump();
  app.tester.select(byKind(PrimitiveKind::NavigationBar), "Profile");
  app.tester.pump();
  app.tester.scrollUntilVisible(byText("Sign out of your account"), byKind(PrimitiveKind::Scroll).last());
  app.tester.tap(byText("Sign out of your account"));
  app.tester.pump();
  app.tester.expectText("Are you sure you want to logout?");
  app.tester.tap(byText("Cancel"));
  app.tester.pump();
  EXPECT_TRUE(app.container().read(authProvider).isAuthenticated);
  app.tester.tap(byText("Sign out of your account"));
  app.tester.pump();
  app.tester.back();  // closed without choosing
  app.tester.pump();
  EXPECT_TRUE(app.container().read(authProvider).isAuthenticated);
  app.tester.tap(byText("Sign out of your account"));
  app.tester.pump();
  app.tester.tap(byText("Logout").last());
  // Signing out goes on after the tap, so the user is checked once the route has left /home.
  pumpUntilOrFail(
      app, [&] { return app.router().location() != "/home"; }, "sign-out");
  EXPECT_FALSE(app.container().read(authProvider).isAuthenticated);
}

}  // namespace
}  // namespace hub::home_test
