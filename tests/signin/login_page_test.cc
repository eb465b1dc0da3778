// The sign-in page against the fake back end.

#include <gtest/gtest.h>

#include "tests/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::byFieldLabel;
using engine::byText;

// Plays whole sign-ins against a fake back end: fill in the fields, press a button, wait for a new
// location or message, then compare the JSON that went out. The identifier picks the route, with a
// phone number going to /auth/login/phone in international form and an address to
// /auth/login/email in lower case. Replies are set up before the page opens, since the page asks
// for the setup status before it shows its form. Demands for verification or setup are followed
// through the next page until the user is signed in.
void typeCredentials(SignInHarness& h, const std::string& identifier, const std::string& password) {
  h.tester.enterText(byFieldLabel("Email or phone"), identifier);
  h.tester.enterText(byFieldLabel("Password"), password);
}

TEST(LoginPage, NationalNumberSignsInAsAnInternationalOneForTheChosenDays) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/login/phone", kTokens);
  h.open("/login");
  h.tester.expectText("Welcome Back");
  // The number swaps its leading 0 for +265 and loses its blanks, but the password must arrive
  // with its own blanks untouched.
  typeCredentials(h, "0991 234 567", " pass word ");
  h.tester.tap(byText("90 days"));
  h.tester.tap(byText("Sign In"));
  h.waitForLocation("/home");
  EXPECT_EQ(
      h.lastBody("POST", "/auth/login/phone"),
      (nlohmann::json{{"phone_number", "+265991234567"}, {"password", " pass word "}, {"session_duration_days", 90}}));
  // Arriving at /home is not enough: the session must count as signed in and the access token must
  // be in the secret store.
  EXPECT_TRUE(h.auth().isAuthenticated);
  EXPECT_EQ(h.secrets().values.at("access_token"), "a1");
}

TEST(LoginPage, AnAddressSignsInLowerCasedForThirtyDaysUnlessAChipIsTapped) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/login/email", kTokens);
  h.open("/login");
  typeCredentials(h, "Ama@Example.COM", "secret1");
  h.tester.submit(byFieldLabel("Password"));  // the keyboard's done key signs in too
  h.waitForLocation("/home");
  EXPECT_EQ(h.lastBody("POST", "/auth/login/email"),
            (nlohmann::json{{"email", "ama@example.com"}, {"password", "secret1"}, {"session_duration_days", 30}}));
}

TEST(LoginPage, EmptyOrMalformedFieldsSendNothing) {
  SignInHarness h;
  h.open("/login");
  h.tester.tap(byText("Sign In"));
  h.settle();
  // Both errors appear after a single tap, so checking does not stop at the first bad field.
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Email or phone")), "Enter your email or phone number");
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Password")), "Please enter your password");
  // Nine digits with neither a leading 0 nor a country code cannot be turned into an international
  // number, so the field refuses them.
  typeCredentials(h, "991234567", "secret1");
  h.tester.tap(byText("Sign In"));
  h.settle();
  EXPECT_EQ(h.tester.errorTextOf(byFieldLabel("Email or phone")),
            "Enter a valid phone number (include country code, e.g. +265…)");
  EXPECT_EQ(h.requestsTo("POST", "/auth/login/phone"), 0u);
}

TEST(LoginPage, EachFailureShowsItsOwnMessageAndKeepsTheIdentifier) {
  struct Case {
    const char* what;
    Reply reply;
    const char* message;
  };
  // The 503 row carries a detail, "boom", that must give way to the general message; the one-time
  // code page, by contrast, shows the detail of a 400 as it is.
  const Case cases[] = {
      {"wrong password", Reply::withStatus(401), "Incorrect email or password. Check your credentials and try again."},
      {"deactivated account", Reply::withStatus(403), "Your account has been deactivated. Please contact support."},
      {"server trouble", Reply::json({{"detail", "boom"}}, 503),
       "Our servers are having trouble right now. Please try again later."},
      {"server down", Reply::dropped(), "Could not connect to the server. Please check your internet connection."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SignInHarness h;
    Reply reply = c.reply;
    h.server.on("POST", "/api/v1/auth/login/phone", [reply](const auto&) { return reply; });
    h.open("/login");
    typeCredentials(h, "+265 991 234 567", "secret1");
    h.tester.tap(byText("Sign In"));
    h.waitFor(c.message);
    EXPECT_EQ(h.router().location(), "/login");
    // The field keeps the text as typed, blanks included, and not the normalised +265991234567
    // meant for the request.
    EXPECT_EQ(h.tester.fieldText(byFieldLabel("Email or phone")), "+265 991 234 567");
    EXPECT_EQ(h.tester.fieldText(byFieldLabel("Password")), "secret1");
    EXPECT_TRUE(h.tester.isEnabled(byText("Sign In")));
  }
}

TEST(LoginPage, AVerificationDemandLeadsToTheCodeWhichSignsInForTheChosenDays) {
  SignInHarness h;
  // A plain 403 means a deactivated account, but with this flag inside the detail it leads to the
  // code page. The blanks around the address must not show up in the link.
  h.server.onJson("POST", "/api/v1/auth/login/email",
                  {{"detail", {{"requires_email_verification", true}, {"email", " ama@example.com "}}}}, 403);
  h.server.onJson("POST", "/api/v1/auth/verify-email", kTokens);
  h.open("/login");
  typeCredentials(h, "ama@example.com", "secret1");
  h.tester.tap(byText("90 days"));
  h.tester.tap(byText("Sign In"));
  // The link carries the chosen 90 days to the next page, which has to send them along with the
  // code; without them the session would fall back to 30.
  h.waitForLocation("/verify-email?email=ama%40example.com&days=90");
  h.tester.expectText("A verification code has been sent to your email. Enter it below to sign in.");
  h.tester.expectText(
      "To sign in, enter the 6-digit verification code we sent to ama@example.com, or tap \"Resend code\" to receive "
      "a new one. The code expires in 10 minutes.");

  // Box number and digit are the same, so the boxes read 123456 from left to right.
  for (int i = 0; i < 6; ++i)
    h.tester.enterText(engine::bySemanticsLabel("Verification code digit " + std::to_string(i + 1) + " of 6"),
                       std::to_string(i + 1));
  EXPECT_EQ(h.requestsTo("POST", "/auth/verify-email"), 0u);  // nothing goes before "Verify"
  h.tester.tap(byText("Verify"));
  h.waitForLocation("/home");
  EXPECT_EQ(h.lastBody("POST", "/auth/verify-email"),
            (nlohmann::json{{"email", "ama@example.com"}, {"code", "123456"}, {"session_duration_days", 90}}));
}

TEST(LoginPage, WaitsForTheSetupAnswerAndMovesOnToSetupWhenAsked) {
  SignInHarness h;
  // The delay leaves time to see the waiting text before the answer moves the user on.
  h.server.on("GET", "/api/v1/auth/setup-status", [](const auto&) {
    return Reply::json({{"setup_required", true}}).after(200ms);
  });
  h.server.onJson("POST", "/api/v1/auth/setup", kTokens);
  h.open("/login", false);
  h.tester.expectText("Checking setup…");
  h.waitFor("Create Super Admin");
  EXPECT_EQ(h.router().location(), "/setup");

  h.tester.enterText(byFieldLabel("Full name"), " Grace Phiri ");
  h.tester.enterText(byFieldLabel("Email"), "  Admin@Example.COM ");
  h.tester.enterText(byFieldLabel("Password"), "      ");  // six blanks pass and go unchanged
  h.tester.tap(byText("Create super admin account"));
  h.waitForLocation("/home");
  // Name and address are trimmed and the address is also lower-cased. Setup offers no choice of
  // days here, and the body carries no session length.
  EXPECT_EQ(h.lastBody("POST", "/auth/setup"),
            (nlohmann::json{{"full_name", "Grace Phiri"}, {"email", "admin@example.com"}, {"password", "      "}}));
}

TEST(LoginPage, SetupAnswersOtherThanTrueOrNoAnswerShowTheFormWithoutAMessage) {
  // Text "true", the number 1, an empty object, an empty body and a dropped connection all count
  // as no setup needed, so a failed check does not keep anyone from the sign-in form.
  for (const Reply& reply : {Reply::json({{"setup_required", "true"}}), Reply::json({{"setup_required", 1}}),
                             Reply::json(nlohmann::json::object()), Reply::text(""), Reply::dropped()}) {
    SignInHarness h;
    h.server.on("GET", "/api/v1/auth/setup-status", [reply](const auto&) { return reply; });
    h.open("/login");
    h.waitFor("Welcome Back");
    EXPECT_EQ(h.router().location(), "/login");
    // The form could appear with an error floating above it, so the absence of a message is
    // checked separately.
    EXPECT_FALSE(h.tester.exists(engine::byKind(engine::PrimitiveKind::FloatingMessage)));
  }
}

}  // namespace
}  // namespace signin_test
