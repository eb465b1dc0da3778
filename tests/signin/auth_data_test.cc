// The rules the sign-in pages share: addresses, registration bodies, session lengths.

#include <gtest/gtest.h>

#include "features/auth/data/registration_outcome.h"
#include "features/auth/data/registration_request.h"
#include "features/auth/data/session_duration.h"
#include "features/auth/data/simple_email_pattern.h"

namespace signin_test {
namespace {

// Checks the data rules behind the sign-in pages by feeding literals to one helper per test and
// comparing what comes back, with no page or server involved. Address checking and session lengths
// run through tables of input and expected result. The registration body is compared as a whole
// JSON object, so an extra key fails just as a missing or wrong one does. The outcome test goes
// the other way, from a JSON reply to flags and optional fields.
TEST(SimpleEmailPattern, AcceptsHyphensAndDotsButNotPlusOrLongEndings) {
  const std::pair<const char*, bool> cases[] = {
      {"ama.banda-k@farm-mail.mw", true}, {"Ama_B@Example.COM", true},      {"a@b.info", true},
      {"ama+farm@example.com", false},    {"ama@example.farms", false},     {"ama@localhost", false},
      {"ama@@example.com", false},        {"ama banda@example.com", false},
  };
  // The text goes into the failure message because a bare true/false mismatch would not tell which
  // row failed.
  for (const auto& [text, ok] : cases) EXPECT_EQ(hub::auth::isSimpleEmail(text), ok) << text;
}

TEST(RegistrationBody, SendsOnlyWhatWasTypedTrimmedWhereItMatters) {
  using hub::auth::registrationBody;
  // The phone number loses its outer blanks, while name and password keep theirs. A referral code
  // of three blanks trims to nothing, so its key is left out, as is the address that was not
  // given.
  EXPECT_EQ(
      registrationBody({.fullName = " Ama ", .phone = " 0991 234 567 ", .password = " pw1234", .referralCode = "   "}),
      (nlohmann::json{
          {"full_name", " Ama "}, {"phone_number", "0991 234 567"}, {"password", " pw1234"}, {"role", "farmer"}}));
  // Trimming leaves letter case alone, in the address as well as in the referral code.
  EXPECT_EQ(registrationBody({.fullName = "Ama",
                              .email = " Ama@Example.com ",
                              .password = "pw1234",
                              .role = "customer",
                              .referralCode = " abC12 "}),
            (nlohmann::json{{"full_name", "Ama"},
                            {"email", "Ama@Example.com"},
                            {"password", "pw1234"},
                            {"role", "customer"},
                            {"referral_code", "abC12"}}));
}

TEST(RegistrationOutcome, OnlyTheJsonTrueAsksForAStepAndNullsAreAbsent) {
  using hub::auth::RegistrationOutcome;
  // The phone number arrives as a JSON number and must come out as text with every digit;
  // 265991234567 does not fit in 32 bits.
  const auto otp = RegistrationOutcome::fromJson({{"requires_otp", true}, {"phone_number", 265991234567}});
  EXPECT_TRUE(otp.requiresOtp);
  EXPECT_EQ(otp.otpPhone, "265991234567");
  const auto nulls = RegistrationOutcome::fromJson({{"requires_otp", "true"},
                                                    {"phone_number", nullptr},
                                                    {"requires_email_verification", true},
                                                    {"email", nullptr},
                                                    {"access_token", nullptr}});
  EXPECT_FALSE(nulls.requiresOtp);
  EXPECT_EQ(nulls.otpPhone, std::nullopt);
  EXPECT_TRUE(nulls.requiresEmailVerification);
  EXPECT_EQ(nulls.email, std::nullopt);
  EXPECT_FALSE(nulls.tokenIssued);
  EXPECT_TRUE(RegistrationOutcome::fromJson({{"access_token", "t"}}).tokenIssued);
}

TEST(SessionDays, ALinkNeverAsksForMoreThanTheSignInPageOffers) {
  using hub::auth::offeredSessionDays;
  // The rows sit around the steps: 59 drops to 30 while 60 stays, 365 is held at 90, and 1 or -5
  // rises to 30.
  const std::pair<std::optional<std::int64_t>, int> cases[] = {
      {std::nullopt, 30}, {30, 30}, {59, 30}, {60, 60}, {90, 90}, {365, 90}, {1, 30}, {-5, 30},
  };
  for (const auto& [days, expected] : cases) EXPECT_EQ(offeredSessionDays(days), expected);
}

}  // namespace
}  // namespace signin_test
