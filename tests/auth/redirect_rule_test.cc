#include <gtest/gtest.h>

#include "app/redirect_rule.h"

namespace hub::routing {
namespace {

struct Case {
  const char* path;
  std::optional<std::string> fromOnboarding;
  bool signedIn;
  bool onboarded;
  std::optional<std::string> role;
  std::optional<std::string> expected;
};

constexpr auto stay = std::nullopt;

TEST(RedirectRule, EveryCaseInOrder) {
  const std::vector<Case> cases{
      // Public invoice links pass for everybody; "/invoices/" alone is no link.
      {"/invoices/x7Kp", {}, false, false, {}, stay},
      {"/invoices/x7Kp", {}, true, true, "customer", stay},
      {"/invoices/", {}, false, false, {}, "/onboarding"},
      {"/invoices", {}, false, true, {}, "/login"},
      // Signed in on onboarding: home, finished or not.
      {"/onboarding", {}, true, false, "farmer", "/home"},
      {"/onboarding", {}, true, true, "farmer", "/home"},
      // Fresh installation, signed out.
      {"/login", {}, false, false, {}, "/onboarding"},
      {"/onboarding", {}, false, false, {}, stay},
      {"/login", "1", false, false, {}, stay},
      {"/register", "1", false, false, {}, stay},
      {"/login", "true", false, false, {}, "/onboarding"},
      {"/setup", "1", false, false, {}, "/onboarding"},
      {"/setup", {}, false, false, {}, "/onboarding"},
      {"/reset-password", {}, false, false, {}, "/onboarding"},
      {"/farms", {}, false, false, {}, "/onboarding"},
      // Onboarding finished, signed out.
      {"/onboarding", {}, false, true, {}, "/login?fromOnboarding=1"},
      {"/farms", {}, false, true, {}, "/login"},
      {"/home", {}, false, true, {}, "/login"},
      {"/reset-password/confirm", {}, false, true, {}, stay},
      {"/reset-password", {}, false, true, {}, stay},
      {"/verify-email", {}, false, true, {}, stay},
      {"/otp-verify", {}, false, true, {}, stay},
      {"/setup", {}, false, true, {}, stay},
      {"/login", {}, false, true, {}, stay},
      {"/login", "1", false, true, {}, stay},
      {"/admin", {}, false, true, {}, "/login"},
      // Signed in (a stored token alone counts, also without a user record).
      {"/login", {}, true, true, {}, "/home"},
      {"/login", "1", true, false, "farmer", "/home"},
      {"/register", {}, true, true, "farmer", "/home"},
      {"/otp-verify", {}, true, true, "farmer", "/home"},
      {"/setup", {}, true, true, "farmer", stay},
      {"/verify-email", {}, true, true, "farmer", stay},
      {"/reset-password", {}, true, true, "farmer", stay},
      {"/reset-password/confirm", {}, true, true, "farmer", stay},
      {"/home", {}, true, false, "farmer", stay},
      {"/farms/12", {}, true, true, "farmer", stay},
      // The console.
      {"/admin/users", {}, true, true, "farmer", "/home"},
      {"/admin/home", {}, true, true, "customer", "/home"},
      {"/admin", {}, true, true, {}, "/home"},
      {"/admin/users", {}, true, true, "admin", stay},
      {"/admin/home", {}, true, true, "super_admin", stay},
      {"/admin", {}, true, true, "moderator", stay},
      {"/administrator", {}, true, true, "farmer", stay},
  };
  for (const auto& c : cases) {
    RedirectInputs in{.path = c.path,
                      .fromOnboarding = c.fromOnboarding,
                      .signedIn = c.signedIn,
                      .onboardingComplete = c.onboarded,
                      .role = c.role};
    EXPECT_EQ(redirectFor(in), c.expected)
        << c.path << " signedIn=" << c.signedIn << " onboarded=" << c.onboarded << " role=" << c.role.value_or("-");
  }
}

// What the rule answers must pass the rule unchanged in the same state, so
// one evaluation per navigation is enough.
TEST(RedirectRule, AnswersAreStable) {
  for (bool signedIn : {false, true}) {
    for (bool onboarded : {false, true}) {
      for (const char* path : {"/login", "/onboarding", "/farms", "/admin/users", "/home", "/register"}) {
        RedirectInputs in{.path = path, .signedIn = signedIn, .onboardingComplete = onboarded, .role = "farmer"};
        auto first = redirectFor(in);
        if (!first) continue;
        const auto q = first->find('?');
        RedirectInputs again = in;
        again.path = first->substr(0, q);
        if (q != std::string::npos) again.fromOnboarding = "1";
        EXPECT_EQ(redirectFor(again), std::nullopt) << path << " -> " << *first;
      }
    }
  }
}

}  // namespace
}  // namespace hub::routing
