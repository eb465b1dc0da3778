// The password reset pages and the first-run setup page.

#include <gtest/gtest.h>

#include "tests/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::byFieldLabel;
using engine::byText;

// Takes the password reset from asking for a code to the new password, then the first-run setup
// page, with the back end's answers set up in each test. The confirm page learns whom the reset is
// for from its link, or from a field of its own when the link names nobody. fillNewPassword
// therefore leaves the identifier alone, and it types one password into both fields so that they
// match. Tests of mismatched passwords fill the fields themselves.
void fillNewPassword(SignInHarness& h, const std::string& code, const std::string& password) {
  h.tester.enterText(byFieldLabel("Reset code"), code);
  h.tester.enterText(byFieldLabel("New Password"), password);
  h.tester.enterText(byFieldLabel("Confirm New Password"), password);
}

TEST(ResetPassword, ANationalNumberGetsACodeAndTheResetReturnsToSignIn) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/password/reset/request", {{"ok", true}});
  h.server.onJson("POST", "/api/v1/auth/password/reset/confirm", {{"ok", true}});
  h.open("/reset-password");
  // The dashes are dropped and the leading 0 gives way to the country code: 0991-234-567 becomes
  // +265991234567, the form used in the link, the text and both requests.
  h.tester.enterText(byFieldLabel("Email or phone"), "0991-234-567");
  h.tester.tap(byText("Send Reset Code"));
  h.waitForLocation("/reset-password/confirm?phone=%2B265991234567");
  EXPECT_EQ(h.lastBody("POST", "/auth/password/reset/request"), (nlohmann::json{{"phone_number", "+265991234567"}}));
  h.tester.expectText("Enter the 6-digit code we sent by SMS to +265991234567");
  // The link already names the phone, so the page does not ask for it again.
  EXPECT_FALSE(h.tester.exists(byFieldLabel("Email or phone")));

  // The leading blank is deliberate: a password is sent exactly as typed, as the body below shows.
  fillNewPassword(h, "123456", " new pass");
  h.tester.tap(byText("Reset Password"));
  h.waitFor("Password Reset!");
  EXPECT_EQ(h.lastBody("POST", "/auth/password/reset/confirm"),
            (nlohmann::json{{"code", "123456"}, {"new_password", " new pass"}, {"phone_number", "+265991234567"}}));
  // The success message stays up for about three seconds: at 2900 ms the page has not moved, and
  // 200 ms more take it to sign-in.
  h.tester.pump(2900ms);
  EXPECT_EQ(h.router().location(), "/reset-password/confirm?phone=%2B265991234567");
  h.tester.pump(200ms);
  h.waitForLocation("/login");
}

TEST(ResetPasswordConfirm, WithoutALinkItAsksForTheIdentifierAndChecksTheFields) {
  SignInHarness h;
  h.open("/reset-password/confirm");
  h.tester.expectText("Enter your email or phone, the 6-digit code, and a new password");
  h.tester.enterText(byFieldLabel("Reset code"), "12a34");
  EXPECT_EQ(h.tester.fieldText(byFieldLabel("Reset code")), "1234");  // letters never get in
  // Too short and also unlike its confirmation, so each password field shows an error of its own.
  // The code fails too, with four digits left of the five characters typed.
  h.tester.enterText(byFieldLabel("New Password"), "12345");
  h.tester.enterText(byFieldLabel("Confirm New Password"), "123456");
  h.tester.tap(byText("Reset Password"));
  h.settle();
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Email or phone")), "Enter your email or phone number");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Reset code")), "Code must be 6 digits");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("New Password")), "Password must be at least 6 characters");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Confirm New Password")), "Passwords do not match");
  // Resending needs just the identifier, and without one it is refused on the page.
  h.tester.tap(byText("Didn't get a code? Resend"));
  h.settle();
  h.tester.expectText("Enter a valid email or phone number first.");
  // The list holds requests to every endpoint, so neither the reset nor the resend reached the
  // back end.
  EXPECT_TRUE(h.server.requests().empty());
}

TEST(ResetPasswordConfirm, ThePhoneOfTheLinkWinsAndResendSaysWhereTheCodeWent) {
  SignInHarness h;
  h.server.on("POST", "/api/v1/auth/password/reset/request", [](const auto&) {
    // The delay leaves time to see the page in its sending state; an immediate answer could end it
    // before the checks below.
    return Reply::json({{"ok", true}}).after(300ms);
  });
  // The link carries both contacts. The phone is the one shown and, further down, the only one in
  // the request.
  h.open("/reset-password/confirm?email=ama%40example.com&phone=%2B265991234567");
  h.tester.expectText("Enter the 6-digit code we sent by SMS to +265991234567");
  // A double click and a press while it sends resend once.
  h.tester.tapTwice(byText("Didn't get a code? Resend"));
  // One frame, to redraw the button with its new label without waiting for the answer.
  h.tester.pump();
  h.tester.expectText("Sending…");
  h.tester.tapWhileBusy(byText("Sending…"));
  // The reset is held back as well while a new code is on its way.
  EXPECT_FALSE(h.tester.isEnabled(byText("Reset Password")));
  h.waitFor("A new reset code was sent by SMS.");
  EXPECT_EQ(h.lastBody("POST", "/auth/password/reset/request"), (nlohmann::json{{"phone_number", "+265991234567"}}));
  EXPECT_EQ(h.server.requestsTo("POST", "/api/v1/auth/password/reset/request").size(), 1u);
}

TEST(ResetPasswordConfirm, AFailedResetKeepsTheFormAndSaysWhy) {
  SignInHarness h;
  // The detail text of the answer is what the page shows, word for word.
  h.server.onJson("POST", "/api/v1/auth/password/reset/confirm", {{"detail", "Code expired"}}, 400);
  h.open("/reset-password/confirm?email=ama%40example.com");
  // The blanks around the code do not reach the body, unlike blanks in a password.
  fillNewPassword(h, " 123456 ", "secret1");
  h.tester.tap(byText("Reset Password"));
  h.waitFor("Code expired");
  // With an email link the body names the email and has no phone_number key.
  EXPECT_EQ(h.lastBody("POST", "/auth/password/reset/confirm"),
            (nlohmann::json{{"code", "123456"}, {"new_password", "secret1"}, {"email", "ama@example.com"}}));
  EXPECT_EQ(h.tester.fieldText(byFieldLabel("New Password")), "secret1");
}

TEST(SetupPage, AnswersOtherThanTrueSayTheSetupIsDoneAndBadAnswersOfferRetry) {
  {
    SignInHarness h;
    // The text "true" is not the boolean true, and only the boolean opens the setup form. This
    // answer takes the place of the one the harness sets up.
    h.server.onJson("GET", "/api/v1/auth/setup-status", {{"setup_required", "true"}});
    h.open("/setup");
    h.waitFor("Setup already completed");
    h.tester.expectText("A super admin account already exists. Sign in to continue.");
  }
  SignInHarness h;
  int calls = 0;
  h.server.on("GET", "/api/v1/auth/setup-status", [&](const auto&) {
    // The first call gets an array where an object is expected, which counts as a failed check and
    // not as a finished setup. The count is raised before the comparison, so Retry, the second
    // call, gets the proper answer.
    return ++calls == 1 ? Reply::json(nlohmann::json::array({1, 2})) : Reply::json({{"setup_required", true}});
  });
  h.open("/setup");
  h.waitFor("Could not check setup status");
  h.tester.tap(byText("Retry"));
  h.waitFor("Create Super Admin");
  h.tester.expectText("First-time platform setup");
}

TEST(SetupPage, TheFormChecksItsFieldsAndShowsAFailedSetup) {
  SignInHarness h;
  h.server.onJson("GET", "/api/v1/auth/setup-status", {{"setup_required", true}});
  h.server.onJson("POST", "/api/v1/auth/setup", {{"detail", "Setup already done"}}, 409);
  h.open("/setup");
  h.waitFor("Create Super Admin");
  // No at sign, so the address fails the check. The full name is left untouched to bring up its
  // "Required" error.
  h.tester.enterText(byFieldLabel("Email"), "admin.example.com");
  h.tester.enterText(byFieldLabel("Password"), "12345");
  // The done key in the last field sends the form, so the checks must run on this path as they do
  // for the button.
  h.tester.submit(byFieldLabel("Password"));
  h.settle();
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Full name")), "Required");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Email")), "Enter a valid email");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Password")), "At least 6 characters");
  EXPECT_EQ(h.requestsTo("POST", "/auth/setup"), 0u);

  h.tester.enterText(byFieldLabel("Full name"), "Grace");
  h.tester.enterText(byFieldLabel("Email"), "admin@example.com");
  h.tester.enterText(byFieldLabel("Password"), "secret1");
  h.tester.tap(byText("Create super admin account"));
  h.waitFor("Setup already done");
  // After the refusal the page stays where it is with the typed values, ready for another try.
  EXPECT_EQ(h.router().location(), "/setup");
  EXPECT_EQ(h.tester.fieldText(byFieldLabel("Full name")), "Grace");
}

}  // namespace
}  // namespace signin_test
