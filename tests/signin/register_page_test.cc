// The registration page and its address check.

#include <gtest/gtest.h>

#include "tests/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::byFieldLabel;
using engine::byText;

// Drives the registration page through the sign-in harness: a test sets up the back end's answer,
// opens "/register", types into the fields by label, presses the button or the done key, then
// checks the location, the messages and the bodies sent. The answer must be in place before the
// form is sent. fillForm supplies a valid name and two equal passwords, so its callers vary just
// the contact, and an empty string leaves that contact out.
void fillForm(SignInHarness& h, const std::string& email, const std::string& phone) {
  h.tester.enterText(byFieldLabel("Full Name"), "Chikondi Banda");
  h.tester.enterText(byFieldLabel("Email"), email);
  h.tester.enterText(byFieldLabel("Phone Number"), phone);
  h.tester.enterText(byFieldLabel("Password"), "secret1");
  h.tester.enterText(byFieldLabel("Confirm Password"), "secret1");
}

TEST(RegisterPage, AOneTimeCodeAnswerEntersTheCodeStepWithoutSendingAnotherCode) {
  SignInHarness h;
  // The answer alone picks the next page. With requires_otp the back end has already sent a code,
  // which is why the code step must not ask for one.
  h.server.onJson("POST", "/api/v1/auth/register", {{"requires_otp", true}});
  h.open("/register");
  h.tester.tap(byText("Customer / Buyer"));
  // The blanks around the number are trimmed before it is sent or shown, while those inside it
  // stay.
  fillForm(h, "", " +265 991 234 567 ");
  h.tester.tap(byText("Create Account").last());
  h.waitFor("Verify Your Phone");
  // The number travels as a query value, so "+" becomes %2B and each space %20. The sent=1 goes
  // with a code step that starts in its waiting state.
  EXPECT_EQ(h.router().location(), "/otp-verify?phone=%2B265%20991%20234%20567&sent=1");
  h.tester.expectText("We sent a 6-digit code to +265 991 234 567");
  // Settling leaves timers due later than 100 ms pending, so the countdown still stands at its
  // full 60.
  h.tester.expectText("Resend code in 60s");
  // The whole body is compared, so this also shows that an empty email is left out rather than
  // sent as "".
  EXPECT_EQ(h.lastBody("POST", "/auth/register"), (nlohmann::json{{"full_name", "Chikondi Banda"},
                                                                  {"phone_number", "+265 991 234 567"},
                                                                  {"password", "secret1"},
                                                                  {"role", "customer"}}));
  EXPECT_EQ(h.requestsTo("POST", "/auth/otp/request"), 0u);
  h.tester.back();  // pushed: going back returns to the form as it was
  h.settle();
  EXPECT_EQ(h.tester.fieldText(byFieldLabel("Full Name")), "Chikondi Banda");
}

TEST(RegisterPage, FollowsTheOtherAnswersOfTheBackEnd) {
  struct Case {
    nlohmann::json answer;
    const char* location;
    const char* message;
  };
  // One row for each branch: email verification takes the address from the answer, a token leads
  // home, and an answer with neither leads to sign-in.
  const Case cases[] = {
      {{{"requires_email_verification", true}, {"email", "ama@example.com"}},
       "/verify-email?email=ama%40example.com",
       "Verification code sent to your email. Enter it to continue."},
      {{{"access_token", "ignored"}}, "/home", "Account created successfully! Welcome to Quorvel Hub."},
      {{{"id", 9}}, "/login", "Account created! Please sign in to continue."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    // A fresh harness for each row keeps the requests, the stored tokens and the location of one
    // case out of the next.
    SignInHarness h;
    h.server.onJson("POST", "/api/v1/auth/register", c.answer);
    // Needed by the access_token row, where the page signs in with a second request before it goes
    // home.
    h.server.onJson("POST", "/api/v1/auth/login/email", kTokens);
    h.open("/register");
    fillForm(h, " ama@example.com ", "");
    h.tester.tap(byText("Create Account").last());
    h.waitForLocation(c.location);
    h.tester.expectText(c.message);
  }
}

TEST(RegisterPage, TheImmediateAccountSignsInWithTheTypedCredentials) {
  SignInHarness h;
  // This token differs from the "a1" of kTokens, so the stored value tells which of the two
  // answers was kept.
  h.server.onJson("POST", "/api/v1/auth/register", {{"access_token", "not-kept"}});
  h.server.onJson("POST", "/api/v1/auth/login/email", kTokens);
  h.open("/register");
  fillForm(h, " ama@example.com ", "");
  h.tester.tap(byText("Create Account").last());
  h.waitForLocation("/home");
  // The email is sent trimmed, and the password is the one typed into the form.
  EXPECT_EQ(h.lastBody("POST", "/auth/login/email"),
            (nlohmann::json{{"email", "ama@example.com"}, {"password", "secret1"}, {"session_duration_days", 30}}));
  EXPECT_EQ(h.secrets().values.at("access_token"), "a1");
}

TEST(RegisterPage, FieldErrorsBlockTheRequest) {
  SignInHarness h;
  h.open("/register");
  h.tester.enterText(byFieldLabel("Full Name"), "   ");  // blanks are a name
  // Five characters, one short of the minimum, and the confirmation differs in its last digit, so
  // both password fields fail in the same press.
  h.tester.enterText(byFieldLabel("Password"), "12345");
  h.tester.enterText(byFieldLabel("Confirm Password"), "12346");
  h.tester.tap(byText("Create Account").last());
  h.settle();
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Full Name")), std::nullopt);
  // Either contact is enough, so with both empty the same message stands under each field.
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Email")), "Enter email or phone number");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Phone Number")), "Enter email or phone number");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Password")), "Password must be at least 6 characters");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Confirm Password")), "Passwords do not match");

  h.tester.enterText(byFieldLabel("Email"), "ama+farm@example.com");
  h.tester.tap(byText("Create Account").last());
  h.settle();
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Email")), "Please enter a valid email");
  // Counts over both presses: neither got past the checks on the page.
  EXPECT_EQ(h.requestsTo("POST", "/auth/register"), 0u);
}

TEST(RegisterPage, AFailedRequestKeepsTheFormAndSaysWhy) {
  SignInHarness h;
  // The reply is given just a status, so the message awaited below is chosen from the 409 and not
  // read from a detail text.
  h.server.on("POST", "/api/v1/auth/register", [](const auto&) { return Reply::withStatus(409); });
  h.open("/register");
  fillForm(h, "ama@example.com", "");
  h.tester.tap(byText("Create Account").last());
  h.waitFor("An account with these details already exists.");
  EXPECT_EQ(h.router().location(), "/register");
  EXPECT_EQ(h.tester.fieldText(byFieldLabel("Email")), "ama@example.com");
  // The button must come back to life after a failure, or the user could not try again.
  EXPECT_TRUE(h.tester.isEnabled(byText("Create Account").last()));
}

// Two clicks in one frame, a press and the keyboard's done key while the
// request runs: one registration.
TEST(RegisterPage, SendsOneRegistrationForADoubleClickAPressAndTheDoneKeyWhileItRuns) {
  SignInHarness h;
  bool released = false;
  h.server.on("POST", "/api/v1/auth/register", [&](const auto&) {
    // The reply is held until the flag is set, which keeps the request running for as long as the
    // test needs.
    return Reply::json({{"id", 9}}).until([&] { return released; });
  });
  h.open("/register");
  fillForm(h, "ama@example.com", "");
  h.tester.tapTwice(byText("Create Account").last());
  // Waits until the first request has reached the server, so the press and the done key that
  // follow surely fall within its run.
  h.waitUntil([&] { return h.requestsTo("POST", "/auth/register") == 1; });
  h.tester.tapWhileBusy(byText("Create Account").last());
  h.tester.submit(byFieldLabel("Confirm Password"));
  // Released only after the extra presses; sooner, the page could have moved on to sign-in before
  // they came.
  released = true;
  h.waitForLocation("/login");
  EXPECT_EQ(h.requestsTo("POST", "/auth/register"), 1u);
}

// The done key alone sends the form as the button does.
TEST(RegisterPage, TheDoneKeySendsTheForm) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/register", {{"id", 9}});
  h.open("/register");
  fillForm(h, "ama@example.com", "");
  h.tester.submit(byFieldLabel("Confirm Password"));
  h.waitForLocation("/login");
  EXPECT_EQ(h.requestsTo("POST", "/auth/register"), 1u);
}

}  // namespace
}  // namespace signin_test
