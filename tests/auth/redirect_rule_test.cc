/*
 * Checks where navigation is sent, at two levels. The first two tests call redirectFor directly
 * with plain inputs: one walks a table of states and expected answers, the other feeds each answer
 * back in to show that it settles. The fixture tests go through appRedirect, which takes its
 * inputs from a provider container, so they also show when the stored token is read. That fixture
 * changes process-wide state (token storage, last confirmed user, onboarding flag), so its set-up
 * order matters.
 */
#include <gtest/gtest.h>

#include "app/redirect_rule.h"
#include "core/session/auth_provider.h"
#include "core/session/last_confirmed_user.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "features/onboarding/data/onboarding_registry.h"
#include "platform/state/provider_container.h"
#include "tests/app_core/memory_stores.h"
#include "tests/app_core/test_prefs.h"

namespace hub::routing {
namespace {

// One row of the table. Rows are filled by position, so the order of the fields is part of every
// row; {} in an optional column means no value.
struct Case {
  const char* path;
  std::optional<std::string> fromOnboarding;
  bool signedIn;
  bool onboarded;
  std::optional<std::string> role;
  std::optional<std::string> expected;
};

// Stands for "no redirect" in the expected column and compares equal to an empty optional.
constexpr auto stay = std::nullopt;

// Rows for near misses matter as much as the plain ones: fromOnboarding "1" lets "/login" stay on
// a fresh installation while "true" does not, and "/administrator" shares its first letters with
// "/admin" yet stays open to a farmer.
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
    // All rows share this one assertion, so the streamed path and state are what tell a failing
    // row from the others.
    EXPECT_EQ(redirectFor(in), c.expected)
        << c.path << " signedIn=" << c.signedIn << " onboarded=" << c.onboarded << " role=" << c.role.value_or("-");
  }
}

// What the rule answers must pass the rule unchanged in the same state, so
// one evaluation per navigation is enough.
TEST(RedirectRule, AnswersAreStable) {
  // Runs 2 x 2 x 6 = 24 combinations. The role is "farmer" throughout, so a signed-in visit to
  // "/admin/users" gives an answer to feed back too.
  for (bool signedIn : {false, true}) {
    for (bool onboarded : {false, true}) {
      for (const char* path : {"/login", "/onboarding", "/farms", "/admin/users", "/home", "/register"}) {
        RedirectInputs in{.path = path, .signedIn = signedIn, .onboardingComplete = onboarded, .role = "farmer"};
        auto first = redirectFor(in);
        // No answer means the path is kept, so there is nothing to feed back.
        if (!first) continue;
        const auto q = first->find('?');
        RedirectInputs again = in;
        // RedirectInputs takes the path without its query: "/login?fromOnboarding=1" has its '?'
        // at 6 and becomes "/login". Without a '?', q is npos and substr keeps the whole answer.
        again.path = first->substr(0, q);
        // The query cut off above comes back as its own field, as fromOnboarding=1 is the one
        // query the table expects in an answer.
        if (q != std::string::npos) again.fromOnboarding = "1";
        EXPECT_EQ(redirectFor(again), std::nullopt) << path << " -> " << *first;
      }
    }
  }
}

// The rule over a container: a signed-in state is enough without the stored
// token (whose first read opens the keyring), and a stored token alone still
// counts while the state is signed out.
class CountingSecrets : public test_support::MemorySecrets {
 public:
  // Counts calls, not finished reads: the override is a plain function, so the count rises before
  // the returned task is run.
  int reads = 0;
  engine::Task<std::optional<std::string>> read(std::string key) override {
    ++reads;
    return MemorySecrets::read(std::move(key));
  }
};

class AppRedirectTest : public ::testing::Test {
 protected:
  // Shared with TokenStorage, so a test can plant tokens and count reads from outside.
  std::shared_ptr<CountingSecrets> secrets = std::make_shared<CountingSecrets>();
  platform::ProviderContainer container;
  // The onboarding flag as it was before the test, put back in TearDown.
  bool wasOnboarded = false;

  // The memory store must be in place before authProvider is first asked for, so that the session
  // check works on it. The old onboarding flag has to be saved before it is overwritten.
  void SetUp() override {
    test_support::useServer("http://127.0.0.1:9");
    LastConfirmedUser::clear();
    TokenStorage::use(secrets, nullptr);
    wasOnboarded = onboarding::OnboardingRegistry::complete();
    onboarding::OnboardingRegistry::setComplete(true);
    auto& auth = container.notifier(authProvider);
    // Drives the loop until the first session check is over; otherwise it could still be reading
    // while a test counts.
    engine::iterateUntil([&] { return auth.sessionChecked(); });
    // Drops the reads made by the session check, so the tests count only their own.
    secrets->reads = 0;
  }
  void TearDown() override { onboarding::OnboardingRegistry::setComplete(wasOnboarded); }
  // Runs one navigation to its end and returns the answer. Location and path are the same, so
  // there is never a query here.
  std::optional<std::string> redirect(const std::string& path) {
    platform::RouteState state;
    state.location = state.path = path;
    return engine::runUntilComplete(appRedirect(container, state));
  }
};

TEST_F(AppRedirectTest, ASignedInUserGoesHomeWithoutReadingTheStoredToken) {
  // Sets the state alone and stores no token, so "/home" below can only come from the signed-in
  // state.
  container.notifier(authProvider).setSignedIn(UserModel{.id = 4, .fullName = "Ama", .role = "admin"});
  EXPECT_EQ(redirect("/login"), "/home");
  EXPECT_EQ(redirect("/admin/users"), stay);
  EXPECT_EQ(secrets->reads, 0);
}

TEST_F(AppRedirectTest, AStoredTokenAloneStillCountsWhileSignedOut) {
  // The baseline: with nothing stored, the same container answers as signed out.
  EXPECT_EQ(redirect("/home"), "/login");
  // Planted after a redirect has already found no token, so the next answer is right only if that
  // absence was not remembered.
  secrets->values = {{"access_token", "a1"}};
  EXPECT_EQ(redirect("/login"), "/home");
  EXPECT_EQ(redirect("/admin/users"), "/home");  // no user record: no administrative role
  // Confirms that the store was really consulted, the counterpart of the zero in the test above.
  EXPECT_GT(secrets->reads, 0);
}

}  // namespace
}  // namespace hub::routing
