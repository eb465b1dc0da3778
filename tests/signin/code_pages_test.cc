// The one-time code page and the e-mail verification page.

#include <gtest/gtest.h>

#include "tests/signin/signin_fixture.h"

namespace signin_test {
namespace {

using engine::byFieldLabel;
using engine::bySemanticsLabel;
using engine::byText;

// Drives the two pages that take a six-digit code, finding widgets by label or text and reading
// back the requests a fake server received. Replies are set up before the page opens, because
// opening a link can already send a request. Requests run asynchronously, so a test waits for a
// count, a message or a new location before it compares bodies. The pages submit differently: the
// one-time code page sends on the sixth digit, the verification page only when its button is
// pressed.
engine::Finder digitBox(int i) {
  return bySemanticsLabel("Verification code digit " + std::to_string(i + 1) + " of 6");
}

// Puts one character in each box from the first on, so "12345" leaves the last box empty and a
// sixth character completes the code.
void typeCode(SignInHarness& h, const std::string& code) {
  for (size_t i = 0; i < code.size(); ++i) h.tester.enterText(digitBox(int(i)), code.substr(i, 1));
}

TEST(OTPVerificationPage, SendsTheCodeToAnAddressAndSignsInOnTheSixthDigit) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/otp/request", {{"ok", true}});
  h.server.onJson("POST", "/api/v1/auth/otp/verify", kTokens);
  h.open("/otp-verify");
  h.tester.expectText("Enter your email and we'll send you a 6-digit code");
  // Without an address or phone in the link the page starts by asking for one; nothing has been
  // sent yet, so no countdown runs.
  h.tester.expectNoText("Resend code in 60s");
  h.tester.enterText(byFieldLabel("Email"), " Ama@Example.com ");
  h.tester.tap(byText("Send Code"));
  h.waitUntil([&] { return h.requestsTo("POST", "/auth/otp/request") == 1; });
  // The address is trimmed but keeps its capitals, and the verify body below must name it in the
  // same form.
  EXPECT_EQ(h.lastBody("POST", "/auth/otp/request"), (nlohmann::json{{"email", "Ama@Example.com"}}));
  h.tester.expectText("Verify Your Email");
  h.tester.expectText("Resend code in 60s");

  typeCode(h, "123456");  // no button press needed
  h.waitForLocation("/home");
  EXPECT_EQ(h.lastBody("POST", "/auth/otp/verify"),
            (nlohmann::json{{"email", "Ama@Example.com"}, {"otp_code", "123456"}, {"session_duration_days", 30}}));
}

TEST(OTPVerificationPage, ADigitTypedAgainWhileAVerifyRunsSendsNoSecondOne) {
  SignInHarness h;
  // The reply is held back for 400 ms so that the request is still running during the retyped
  // digit and the tap. An immediate reply could leave the page first, and the test would then
  // prove nothing.
  h.server.on("POST", "/api/v1/auth/otp/verify",
              [](const auto&) { return Reply::json(kTokens).after(std::chrono::milliseconds(400)); });
  h.open("/otp-verify?email=ama%40example.com&sent=1");
  typeCode(h, "123456");
  h.waitUntil([&] { return h.requestsTo("POST", "/auth/otp/verify") == 1; });
  EXPECT_FALSE(h.tester.isEnabled(byText("Verify Code")));
  // The other five boxes are still filled, so this digit completes the code again and would send
  // it if no request were running.
  h.tester.enterText(digitBox(5), "7");
  h.tester.tap(byText("Verify Code"));
  h.waitForLocation("/home");
  EXPECT_EQ(h.requestsTo("POST", "/auth/otp/verify"), 1u);
}

TEST(OTPVerificationPage, AFailedFirstSendCanBeSentAgainAtOnce) {
  SignInHarness h;
  int calls = 0;
  // The first call fails and later ones succeed; the same counter tells the test below when the
  // second has arrived.
  h.server.on("POST", "/api/v1/auth/otp/request", [&](const auto&) {
    return ++calls == 1 ? Reply::withStatus(500) : Reply::json({{"ok", true}});
  });
  h.open("/otp-verify");
  h.tester.tap(byText("Phone"));
  h.tester.enterText(byFieldLabel("Phone Number"), "0991 234 567");
  h.tester.tap(byText("Send Code"));
  h.waitFor("Our servers are having trouble right now. Please try again later.");
  // This page sends the number as typed, inner blanks included, whereas the password sign-in turns
  // the same text into +265991234567.
  EXPECT_EQ(h.lastBody("POST", "/auth/otp/request"), (nlohmann::json{{"phone_number", "0991 234 567"}}));
  // The page moves on to the code step although the send failed. No countdown starts, which is why
  // the next tap on "Resend Code" works at once.
  h.tester.expectText("Verify Your Phone");
  h.tester.tap(byText("Resend Code"));
  h.waitUntil([&] { return calls == 2; });
  h.tester.expectText("Resend code in 60s");
}

TEST(OTPVerificationPage, ACodeAlreadySentCountsDownAndAWrongCodeEmptiesTheBoxes) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/otp/verify", {{"detail", "Invalid code"}}, 400);
  h.server.onJson("POST", "/api/v1/auth/otp/request", {{"ok", true}});
  // The empty email counts as absent, so the phone is used. Its plus is written %2B because a bare
  // plus in a query is commonly read as a blank.
  h.open("/otp-verify?email=&phone=%2B265991234567&sent=1");
  h.tester.expectText("Verify Your Phone");
  h.tester.expectText("Resend code in 60s");
  // With sent=1 the countdown starts on opening but no request goes out, as the code is taken to
  // be on its way.
  EXPECT_EQ(h.requestsTo("POST", "/auth/otp/request"), 0u);

  // Five digits do not trigger the automatic send, so the button has to refuse them with a
  // message. The sixth digit then sends the code without a tap.
  typeCode(h, "12345");
  h.tester.tap(byText("Verify Code"));
  h.settle();
  h.tester.expectText("Please enter the complete 6-digit code.");
  h.tester.enterText(digitBox(5), "9");
  h.waitFor("Invalid code");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(h.tester.fieldText(digitBox(i)), "");
  EXPECT_TRUE(h.tester.hasFocus(digitBox(0)));

  // Pumped time drives the countdown: 59 of the 60 seconds leave 1, and one more brings the button
  // back.
  h.tester.pump(59s);
  h.tester.expectText("Resend code in 1s");
  h.tester.pump(1s);
  h.tester.tap(byText("Resend Code"));
  h.waitUntil([&] { return h.requestsTo("POST", "/auth/otp/request") == 1; });
  EXPECT_EQ(h.lastBody("POST", "/auth/otp/request"), (nlohmann::json{{"phone_number", "+265991234567"}}));
}

TEST(OTPVerificationPage, OnlySentEqualToOneMeansTheCodeIsAlreadyThereAndTheAddressWins) {
  SignInHarness h;
  h.server.onJson("POST", "/api/v1/auth/otp/request", {{"ok", true}});
  h.open("/otp-verify?email=ama%40example.com&phone=%2B265991234567&sent=true");
  // No tap comes before this: since "true" is not "1", opening the link sends the code by itself.
  h.waitUntil([&] { return h.requestsTo("POST", "/auth/otp/request") == 1; });
  EXPECT_EQ(h.lastBody("POST", "/auth/otp/request"), (nlohmann::json{{"email", "ama@example.com"}}));
  h.tester.expectText("Verify Your Email");
  h.tester.expectText("Wrong email? ");
}

TEST(OTPVerificationPage, TheIdentifierStepChecksWhatWasTyped) {
  SignInHarness h;
  h.open("/otp-verify");
  h.tester.tap(byText("Send Code"));
  h.settle();
  h.tester.expectText("Please enter your email address.");
  // The plus makes this step refuse the address, as isSimpleEmail does, although ParsedIdentifier
  // accepts one like it.
  h.tester.enterText(byFieldLabel("Email"), "ama+farm@example.com");
  h.tester.tap(byText("Send Code"));
  h.settle();
  h.tester.expectText("Please enter a valid email address.");
  h.tester.tap(byText("Phone"));
  h.tester.tap(byText("Send Code"));
  h.settle();
  h.tester.expectText("Please enter your phone number.");
  EXPECT_EQ(h.requestsTo("POST", "/auth/otp/request"), 0u);
}

TEST(VerifyEmailPage, TheDaysOfTheLinkAreOneOfTheOfferedLengths) {
  // The results match offeredSessionDays: 365 is held at 90 and 45 drops to 30. Text that is no
  // number, or an empty value, gives the 30 days of a missing length.
  const std::pair<const char*, int> cases[] = {{"90", 90}, {"365", 90}, {"45", 30}, {"abc", 30}, {"", 30}};
  for (const auto& [days, expected] : cases) {
    SCOPED_TRACE(days);
    SignInHarness h;
    h.server.onJson("POST", "/api/v1/auth/verify-email", kTokens);
    h.open(std::string("/verify-email?email=ama%40example.com&days=") + days);
    typeCode(h, "654321");
    h.tester.tap(byText("Verify"));
    h.waitForLocation("/home");
    EXPECT_EQ(h.lastBody("POST", "/auth/verify-email")["session_duration_days"], expected);
  }
}

TEST(VerifyEmailPage, WithoutAnAddressNothingIsSent) {
  SignInHarness h;
  h.open("/verify-email?email=");
  h.tester.expectText(
      "To sign in, enter the 6-digit verification code we sent to your email, or tap \"Resend code\" to receive a new "
      "one. The code expires in 10 minutes.");
  // No digit has been typed either, yet the message names the address, so that is the problem
  // reported first.
  h.tester.tap(byText("Verify"));
  h.settle();
  h.tester.expectText("Email is missing. Please go back and try again.");
  h.tester.tap(byText("Resend code"));
  h.settle();
  h.tester.expectText("Email is missing.");
  EXPECT_TRUE(h.server.requestsTo("POST", "/api/v1/auth/verify-email").empty());
  EXPECT_TRUE(h.server.requestsTo("POST", "/api/v1/auth/resend-verification").empty());
}

// Two clicks in one frame, then a press while the request runs: one request
// each, and the other button waits meanwhile.
TEST(VerifyEmailPage, VerifyAndResendRunOnceForADoubleClickAndAPressWhileTheyRun) {
  struct Case {
    const char* button;
    const char* path;
    const char* other;
  };
  for (const Case& c : {Case{"Verify", "/auth/verify-email", "Resend code"},
                        Case{"Resend code", "/auth/resend-verification", "Verify"}}) {
    SCOPED_TRACE(c.button);
    SignInHarness h;
    bool released = false;
    // The reply stays open until the flag is set, so the busy state lasts exactly as long as the
    // checks need, with no delay to tune.
    h.server.on("POST", std::string("/api/v1") + c.path,
                [&](const auto&) { return Reply::json(kTokens).until([&] { return released; }); });
    h.open("/verify-email?email=ama%40example.com");
    typeCode(h, "654321");
    h.tester.tapTwice(byText(c.button));
    h.waitUntil([&] { return h.requestsTo("POST", c.path) == 1; });
    h.tester.tapWhileBusy(byText(c.button));
    EXPECT_FALSE(h.tester.isEnabled(byText(c.other)));
    released = true;
    // Settling lets the released reply and whatever follows it finish, so a second request that
    // had only been queued would still be counted.
    h.settle();
    EXPECT_EQ(h.requestsTo("POST", c.path), 1u);
  }
}

TEST(VerifyEmailPage, ResendCountsDownAfterSuccessAndStaysAvailableAfterFailure) {
  SignInHarness h;
  int calls = 0;
  h.server.on("POST", "/api/v1/auth/resend-verification", [&](const auto&) {
    return ++calls == 1 ? Reply::withStatus(429) : Reply::json({{"ok", true}});
  });
  h.open("/verify-email?email=ama%40example.com");
  h.tester.tap(byText("Resend code"));
  h.waitFor("Too many attempts. Please wait a moment and try again.");
  // A refused resend starts no countdown, so the user can try again straight away.
  EXPECT_TRUE(h.tester.isEnabled(byText("Resend code")));
  h.tester.tap(byText("Resend code"));
  h.waitFor("New code sent to your email. Check your inbox.");
  h.tester.expectText("Resend code in 60 s");
  // The button itself carries the countdown, so it is looked up by the new text while disabled and
  // by the plain text once 60 seconds have passed. The wording here is "60 s", with a blank the
  // one-time code page does not have.
  EXPECT_FALSE(h.tester.isEnabled(byText("Resend code in 60 s")));
  h.tester.pump(60s);
  h.tester.pumpUntilSettled();
  EXPECT_TRUE(h.tester.isEnabled(byText("Resend code")));
  EXPECT_EQ(h.lastBody("POST", "/auth/resend-verification"), (nlohmann::json{{"email", "ama@example.com"}}));
}

}  // namespace
}  // namespace signin_test
