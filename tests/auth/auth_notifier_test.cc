/*
 * Drives the sign-in notifier against a fake HTTP server, with the tokens kept in memory where a
 * test can read them. A test usually stores a session and sets the replies, then calls start(),
 * which builds a container and waits for the session check that begins with the notifier.
 * Operations are run to their end, after which the published state, the stored tokens, the
 * remembered user and the hook counters are compared. The tokens and the remembered user live
 * outside the container, so a second start() acts like a restart of the app. The last test checks
 * the error sentences alone, without the server.
 */
#include <gtest/gtest.h>

#include "core/network/api_request_error.h"
#include "core/session/auth_provider.h"
#include "core/session/friendly_auth_error.h"
#include "core/session/last_confirmed_user.h"
#include "core/session/session_hooks.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "platform/intl/date_time.h"
#include "tests/app_core/memory_stores.h"
#include "tests/app_core/test_prefs.h"
#include "tests/support/fake_backend.h"

namespace hub {
namespace {

using namespace std::chrono_literals;
using engine::runUntilComplete;
using nlohmann::json;
using testsupport::FakeBackend;
using testsupport::Reply;

const json kFarmer = {{"id", 7}, {"full_name", "Ama Banda"}, {"email", "ama@farm.mw"}, {"role", "farmer"}};
const json kTokens = {{"access_token", "a1"}, {"refresh_token", "r1"}, {"expires_in", "3600"}};

// File-level counters, because the hooks below capture nothing and are registered once for the
// whole program. SetUp() sets both back to zero.
int signedOutRuns = 0;
int signedInRuns = 0;
const SessionHookRegistration countingHook{{
    .name = "test counter",
    .signedOut = [](platform::ProviderContainer&) { ++signedOutRuns; },
    .signedIn = [](platform::ProviderContainer&) { ++signedInRuns; },
}};

// State of the signed-in account, held the way every feature holds it.
struct HeldNotifier : platform::Notifier<std::string> {
  // Reading this text again after hold() shows that the provider was built anew and the held state
  // is gone.
  std::string build() override { return "nothing yet"; }
  void hold(std::string text) { setState(std::move(text)); }
};
const auto heldForTheAccountProvider = platform::NotifierProvider<HeldNotifier>();

// The secrets are shared with TokenStorage, so tests see what it writes. The container sits behind
// a pointer so that a test can replace it or free it in the middle of a request; declared last, it
// is destroyed before the server.
class AuthTest : public ::testing::Test {
 protected:
  FakeBackend server;
  std::shared_ptr<test_support::MemorySecrets> secrets = std::make_shared<test_support::MemorySecrets>();
  std::unique_ptr<platform::ProviderContainer> container;

  void SetUp() override {
    test_support::useServer(server.baseUrl());
    TokenStorage::use(secrets, nullptr);
    LastConfirmedUser::clear();
    signedOutRuns = signedInRuns = 0;
    server.onJson("GET", "/api/v1/auth/me", kFarmer);
  }

  // The clock counts microseconds, hence the factor of 1,000,000. A negative span gives a time in
  // the past: -60s is one minute ago.
  static std::string utcFromNow(std::chrono::seconds s) {
    return platform::DateTime::fromMicrosecondsSinceEpoch(g_get_real_time() + s.count() * 1'000'000, true).toIso8601();
  }
  // Only the end of the session varies. The access token stays valid for an hour, so with -60s it
  // is the session's end alone that makes the stored tokens useless.
  void storeSession(std::chrono::seconds sessionLeft = 30 * 24h) {
    secrets->values = std::map<std::string, std::string>{{"access_token", "stored"},
                                                         {"refresh_token", "stored-r"},
                                                         {"access_expires_at", utcFromNow(1h)},
                                                         {"session_expires_at", utcFromNow(sessionLeft)}};
  }

  // Makes the notifier (which starts the session check) and waits for the check.
  AuthNotifier& start() {
    // Frees the previous container, if there is one, together with its notifier. A reference
    // returned by an earlier start() is then dangling.
    container = std::make_unique<platform::ProviderContainer>();
    auto& n = container->notifier(authProvider);
    engine::iterateUntil([&] { return n.sessionChecked(); }, 10s);
    return n;
  }
  // Needs a container, so start() must come first. It asks the container each time and so follows
  // a restart.
  const AuthState& state() { return container->notifier(authProvider).state(); }
  size_t requests(const char* method, const char* path) const { return server.requestsTo(method, path).size(); }
};

// The stored end of the session is enough to decide: the entries are removed and the server is not
// asked.
TEST_F(AuthTest, StartWithExpiredSessionClearsItWithoutARequest) {
  storeSession(-60s);
  start();
  EXPECT_FALSE(state().isAuthenticated);
  EXPECT_TRUE(secrets->values.empty());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthTest, StartWithAConfirmedSessionSignsInAndRemembersTheUser) {
  storeSession();
  // The answer comes from the reply set in SetUp(), the user with id 7.
  start();
  EXPECT_TRUE(state().isAuthenticated);
  ASSERT_TRUE(state().user);
  EXPECT_EQ(state().user->fullName, "Ama Banda");
  EXPECT_EQ(LastConfirmedUser::load(), state().user);
  EXPECT_EQ(signedInRuns, 1);
}

TEST_F(AuthTest, StartAnsweredWith401ClearsTheSession) {
  storeSession();
  server.onJson("GET", "/api/v1/auth/me", {{"detail", "Not authenticated"}}, 401);
  // The refresh must be refused as well, since a 401 on the user request alone could still be
  // cured by renewing the token.
  server.onJson("POST", "/api/v1/auth/refresh", {{"detail", "expired"}}, 401);
  // Remembered beforehand to show that a refusal erases this user, where a missing answer would
  // fall back to it.
  LastConfirmedUser::save(UserModel::fromJson(kFarmer));
  start();
  EXPECT_FALSE(state().isAuthenticated);
  EXPECT_FALSE(state().user);
  EXPECT_FALSE(secrets->values.contains("access_token"));
  EXPECT_FALSE(LastConfirmedUser::load());
}

// An offline start used to stay signed out in memory while the router, which
// counts the stored token, showed the home page.
TEST_F(AuthTest, OfflineStartKeepsTheLastConfirmedUserUntilTheServerAnswers) {
  storeSession();
  LastConfirmedUser::save(UserModel::fromJson(kFarmer));
  server.failNext(10, 0);  // no answer at all
  start();
  EXPECT_TRUE(state().isAuthenticated);
  ASSERT_TRUE(state().user);
  EXPECT_EQ(state().user->id, 7);
  EXPECT_EQ(secrets->values.at("access_token"), "stored");

  // The next start with network confirms the session (and picks up changes).
  json renamed = kFarmer;
  // A changed name tells the server's answer apart from the remembered copy, which still says "Ama
  // Banda".
  renamed["full_name"] = "Ama B.";
  server.onJson("GET", "/api/v1/auth/me", renamed);
  // Drops what is left of the ten failures, which would otherwise hit the next start too.
  server.failNext(0);
  start();
  EXPECT_EQ(state().user->fullName, "Ama B.");
}

// The remembered user and the session's user can differ (a stale memory, a
// set-up switching users): what is kept for the first must not reach the other.
TEST_F(AuthTest, AnotherUserTakingOverClearsTheLastUsersState) {
  storeSession();
  json other = kFarmer;
  other["id"] = 8;
  // User 8 is remembered while the server answers with user 7, so the start itself is already a
  // change of user and runs the signed-out hooks once.
  LastConfirmedUser::save(UserModel::fromJson(other));
  start();
  ASSERT_TRUE(state().user);
  EXPECT_EQ(state().user->id, 7);
  EXPECT_EQ(signedOutRuns, 1);

  auto& notifier = container->notifier(authProvider);
  container->notifier(heldForTheAccountProvider).hold("user 7's leads");
  notifier.setSignedIn(UserModel::fromJson(kFarmer));
  EXPECT_EQ(signedOutRuns, 1);  // the same user again keeps its state
  EXPECT_EQ(container->read(heldForTheAccountProvider), "user 7's leads");
  // A different id is what counts as another user. The hooks run and the held text returns to what
  // build() gives, whereas the call with the same id above left both alone.
  notifier.setSignedIn(UserModel::fromJson(other));
  EXPECT_EQ(signedOutRuns, 2);
  EXPECT_EQ(state().user->id, 8);
  EXPECT_EQ(container->read(heldForTheAccountProvider), "nothing yet");

  // The state holds user 8 but the server still answers with 7, so a refresh can switch users too.
  // That makes three runs: at the start, at the sign-in as 8 and here.
  runUntilComplete(notifier.refreshUser());  // the server answers user 7
  EXPECT_EQ(signedOutRuns, 3);
  EXPECT_EQ(state().user->id, 7);
}

TEST_F(AuthTest, OfflineStartWithoutARememberedUserKeepsTheStoredSession) {
  storeSession();
  server.failNext(10, 0);
  // With nobody remembered there is no user to show, so the state stays signed out. The tokens are
  // kept, and a later start can still confirm them.
  start();
  EXPECT_FALSE(state().isAuthenticated);
  EXPECT_EQ(secrets->values.at("access_token"), "stored");
}

TEST_F(AuthTest, ServerFailureAtStartChangesNothing) {
  storeSession();
  // A 500 says nothing about the session, so unlike a 401 it must not cost the user the stored
  // tokens.
  server.onJson("GET", "/api/v1/auth/me", {{"detail", "boom"}}, 500);
  start();
  EXPECT_FALSE(state().isAuthenticated);
  EXPECT_EQ(secrets->values.at("access_token"), "stored");
}

TEST_F(AuthTest, EmailSignInStoresTheSessionAndPublishesTheUser) {
  auto& auth = start();
  server.onJson("POST", "/api/v1/auth/login/email", kTokens);
  EXPECT_TRUE(runUntilComplete(auth.loginWithEmail("ama@farm.mw", "pw", 90)));
  // Compares the whole body, so an extra or a missing field fails too.
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/auth/login/email").at(0).json(),
            (json{{"email", "ama@farm.mw"}, {"password", "pw"}, {"session_duration_days", 90}}));
  EXPECT_TRUE(state().isAuthenticated);
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(secrets->values.at("access_token"), "a1");
  EXPECT_EQ(secrets->values.at("session_duration_days"), "90");
  EXPECT_TRUE(secrets->values.contains("access_expires_at"));  // "3600" as text counts
  // The user is requested with the new token, so the tokens must be in place before that request
  // goes out.
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/auth/me").back().headers.get("Authorization"), "Bearer a1");
  EXPECT_EQ(LastConfirmedUser::load()->id, 7);
  EXPECT_EQ(signedInRuns, 1);
}

TEST_F(AuthTest, A403AskingForVerificationIsNoErrorForEmailButIsForPhone) {
  auto& auth = start();
  // The address is padded with spaces, and the state must hold it trimmed. "detail" is an object
  // here, not a sentence.
  const json answer = {{"detail", {{"requires_email_verification", true}, {"email", "  ama@farm.mw "}}}};
  server.onJson("POST", "/api/v1/auth/login/email", answer, 403);
  server.onJson("POST", "/api/v1/auth/login/phone", answer, 403);

  EXPECT_FALSE(runUntilComplete(auth.loginWithEmail("ama@farm.mw", "pw")));
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(state().isLoading);
  EXPECT_TRUE(state().requiresEmailVerification);
  EXPECT_EQ(state().pendingVerificationEmail, "ama@farm.mw");

  EXPECT_FALSE(runUntilComplete(auth.loginWithPhone("+265991234567", "pw")));
  // The phone sign-in treats the same answer as an ordinary failure, so the object's JSON text
  // becomes the error.
  EXPECT_EQ(state().error, answer["detail"].dump());
  EXPECT_TRUE(state().requiresEmailVerification);  // only the e-mail sign-in changes it
}

TEST_F(AuthTest, FailuresEndInTheStateWithTheirOwnSentence) {
  auto& auth = start();
  // An empty body offers no "detail", so the sentence chosen for the status 401 is shown.
  server.onJson("POST", "/api/v1/auth/login/email", json::object(), 401);
  EXPECT_FALSE(runUntilComplete(auth.loginWithEmail("a@b.co", "bad")));
  EXPECT_EQ(state().error, "Incorrect email or password. Check your credentials and try again.");

  const json list = {{"detail", json::array({{{"msg", "too short"}}, {{"msg", "no digit"}}})}};
  server.onJson("POST", "/api/v1/auth/login/email", list, 422);
  EXPECT_FALSE(runUntilComplete(auth.loginWithEmail("a@b.co", "bad")));
  EXPECT_EQ(state().error, list["detail"].dump());  // the text form, not the joined messages

  // One request without any answer. Its sentence must replace the error left by the attempt
  // before.
  server.failNext(1, 0);
  EXPECT_FALSE(runUntilComplete(auth.loginWithEmail("a@b.co", "pw")));
  EXPECT_EQ(state().error, "Could not connect to the server. Please check your internet connection.");
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().isAuthenticated);
}

TEST_F(AuthTest, ASignInWhoseUserCannotBeReadLeavesNoSessionBehind) {
  auto& auth = start();
  server.onJson("POST", "/api/v1/auth/login/email", kTokens);
  // The tokens are accepted and only the user request fails. The sign-in must then fail as a whole
  // and take the tokens away again, or the next start would find a session the user was told had
  // failed.
  server.onJson("GET", "/api/v1/auth/me", {{"detail", "down"}}, 503);
  EXPECT_FALSE(runUntilComplete(auth.loginWithEmail("a@b.co", "pw")));
  EXPECT_EQ(state().error, "Our servers are having trouble right now. Please try again later.");
  EXPECT_FALSE(secrets->values.contains("access_token"));
}

TEST_F(AuthTest, OneTimeCodesSendOnlyTheGivenTargetsAndAlwaysThirtyDays) {
  auto& auth = start();
  server.onJson("POST", "/api/v1/auth/otp/request", {{"ok", true}});
  server.onJson("POST", "/api/v1/auth/otp/verify", kTokens);

  // A copy, not a reference, since comparing the live state with itself would prove nothing.
  const AuthState before = state();
  // With no target at all the call returns false, leaves the state alone and sends nothing. The
  // request log is still empty because a start without tokens makes no request either.
  EXPECT_FALSE(runUntilComplete(auth.requestOTP({})));
  EXPECT_EQ(state(), before);
  EXPECT_TRUE(server.requests().empty());

  // An empty e-mail counts as not given, so the body holds the phone number alone.
  EXPECT_TRUE(runUntilComplete(auth.requestOTP({.email = "", .phoneNumber = "0991234567"})));
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/auth/otp/request").at(0).json(), (json{{"phone_number", "0991234567"}}));

  EXPECT_TRUE(runUntilComplete(auth.verifyOTP("123456", {.email = "ama@farm.mw"})));
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/auth/otp/verify").at(0).json(),
            (json{{"email", "ama@farm.mw"}, {"otp_code", "123456"}, {"session_duration_days", 30}}));
  EXPECT_EQ(secrets->values.at("session_duration_days"), "30");
  EXPECT_TRUE(state().isAuthenticated);
}

TEST_F(AuthTest, SetupSendsTheEmailTrimmedAndInLowerCase) {
  auto& auth = start();
  server.onJson("POST", "/api/v1/auth/setup", kTokens);
  // Trimming and lower case apply to the e-mail; the name and the password go out as typed.
  EXPECT_TRUE(runUntilComplete(auth.completeSetup("  Admin@Farm.MW ", "Root", "pw")));
  EXPECT_EQ(server.requestsTo("POST", "/api/v1/auth/setup").at(0).json(),
            (json{{"full_name", "Root"}, {"email", "admin@farm.mw"}, {"password", "pw"}}));
}

TEST_F(AuthTest, PasswordResetAndVerificationRequests) {
  auto& auth = start();
  server.onJson("POST", "/api/v1/auth/password/reset/request", {{"ok", true}});
  server.onJson("POST", "/api/v1/auth/password/reset/confirm", {{"ok", true}});
  server.onJson("POST", "/api/v1/auth/resend-verification", {{"ok", true}});
  server.onJson("POST", "/api/v1/auth/verify-email", kTokens);

  // An empty string means success with nothing to report, while a failure gives nullopt, as the
  // last call of this test shows. The two must not be confused.
  EXPECT_EQ(runUntilComplete(auth.requestPasswordReset(std::nullopt, "+265991234567")), std::string());
  EXPECT_EQ(server.requests().back().json(), (json{{"phone_number", "+265991234567"}}));
  EXPECT_TRUE(runUntilComplete(auth.confirmPasswordReset("1234", "", "new-pw", std::nullopt)));
  // An empty e-mail is sent as it is and the absent phone number is left out. This differs from
  // requestOTP(), which drops an empty e-mail.
  EXPECT_EQ(server.requests().back().json(), (json{{"code", "1234"}, {"new_password", "new-pw"}, {"email", ""}}));
  EXPECT_TRUE(runUntilComplete(auth.resendVerification("ama@farm.mw")));
  // Verifying the address also signs in: the reply carries tokens, which are stored with the 60
  // days asked for.
  EXPECT_TRUE(runUntilComplete(auth.verifyEmail("ama@farm.mw", "654321", 60)));
  EXPECT_EQ(secrets->values.at("session_duration_days"), "60");
  EXPECT_TRUE(state().isAuthenticated);

  server.onJson("POST", "/api/v1/auth/password/reset/request", {{"detail", "slow down"}}, 429);
  EXPECT_EQ(runUntilComplete(auth.requestPasswordReset("a@b.co", std::nullopt)), std::nullopt);
  EXPECT_EQ(state().error, "Too many attempts. Please wait a moment and try again.");
}

TEST_F(AuthTest, LogoutOfflineClearsTokensUserAndEveryPerUserHolder) {
  storeSession();
  start();
  ASSERT_TRUE(state().isAuthenticated);
  container->notifier(heldForTheAccountProvider).hold("ama's cart");
  // Forgets the requests made by the start, so the check at the end concerns the sign-out alone.
  server.clearRequests();
  server.failNext(10, 0);
  runUntilComplete(container->notifier(authProvider).logout());
  // Asks whether the provider exists instead of reading it, since a read could build it again and
  // hide that it was dropped.
  EXPECT_FALSE(container->exists(heldForTheAccountProvider));
  // Nothing of the old state may remain, so it is compared with a default one instead of field by
  // field.
  EXPECT_EQ(state(), AuthState{});
  EXPECT_TRUE(secrets->values.empty());
  EXPECT_FALSE(LastConfirmedUser::load());
  EXPECT_EQ(signedOutRuns, 1);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AuthTest, RefreshUserFallsBackToAuthMeAndSwallowsFailures) {
  storeSession();
  auto& auth = start();
  // The first address tried fails, so the new biography can only have come from "/auth/me".
  server.onJson("GET", "/api/v1/users/me", {{"detail", "gone"}}, 500);
  json renamed = kFarmer;
  renamed["bio"] = "Layers and broilers";
  server.onJson("GET", "/api/v1/auth/me", renamed);
  runUntilComplete(auth.refreshUser());
  EXPECT_EQ(state().user->bio, "Layers and broilers");

  // A successful status with an id that cannot be parsed. The refresh swallows this as well and
  // keeps the user it had.
  server.onJson("GET", "/api/v1/auth/me", {{"id", "not a number"}});
  runUntilComplete(auth.refreshUser());
  EXPECT_EQ(state().user->bio, "Layers and broilers");
}

// The notifier is freed with its container while a request is out: what
// answers afterwards must not resume into it (the sanitizer build reads any
// access as a use after free), and whoever awaits the operation learns so.
TEST_F(AuthTest, ASignInWaitingWhenTheNotifierGoesNeverResumesIntoIt) {
  struct Case {
    const char* name;
    const char* slowMethod;
    const char* slowPath;
    int meStatus;
    bool sessionStays;  // the tokens were stored and their user could be read
  };
  // In the first case the notifier goes before any token has arrived, so none is stored. In the
  // second the tokens are already stored and stay, as their user is readable. In the third the
  // user request ends in 503, and the stored tokens are removed although the notifier is gone.
  const Case cases[] = {
      {"while the sign-in request waits", "POST", "/api/v1/auth/login/email", 200, false},
      {"while its user is read", "GET", "/api/v1/auth/me", 200, true},
      {"while its unreadable user is read", "GET", "/api/v1/auth/me", 503, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before may have left; otherwise start() would check that session and
    // the final token check would not speak for this case.
    secrets->values.clear();
    auto& auth = start();
    signedInRuns = 0;
    server.clearRequests();
    const json me = c.meStatus == 200 ? kFarmer : json{{"detail", "down"}};
    // A string, so that the comparisons in the replies compare text and not pointers. The handlers
    // copy it and do not depend on this loop's variables.
    const std::string slow = c.slowPath;
    server.on("POST", "/api/v1/auth/login/email", [slow](const auto&) {
      return Reply::json(kTokens).after(slow == "/api/v1/auth/login/email" ? 150ms : 0ms);
    });
    server.on("GET", "/api/v1/auth/me", [slow, me, status = c.meStatus](const auto&) {
      return Reply::json(me, status).after(slow == "/api/v1/auth/me" ? 150ms : 0ms);
    });

    auto signingIn = auth.loginWithEmail("ama@farm.mw", "pw");
    // Waits until the server has seen the slow request, whose answer takes 150 ms more. The
    // container is thus freed while the sign-in is really waiting.
    engine::iterateUntil([&] { return requests(c.slowMethod, c.slowPath) == 1; }, 10s);
    // Frees the notifier, so `auth` must not be used from here on. The task is held separately and
    // can still be awaited.
    container.reset();

    EXPECT_THROW(runUntilComplete(signingIn, 10s), engine::Cancelled);
    EXPECT_EQ(signedInRuns, 0);
    EXPECT_FALSE(LastConfirmedUser::load());
    EXPECT_EQ(secrets->values.contains("access_token"), c.sessionStays);
  }
}

TEST_F(AuthTest, ASessionCheckWaitingWhenTheNotifierGoesNeverResumesIntoIt) {
  storeSession();
  server.on("GET", "/api/v1/auth/me", [](const auto&) { return Reply::json(kFarmer).after(100ms); });
  // Does not use start(), which would wait for the check to finish; here the container must go
  // while it is still open.
  container = std::make_unique<platform::ProviderContainer>();
  container->notifier(authProvider);
  engine::iterateUntil([&] { return requests("GET", "/api/v1/auth/me") == 1; }, 10s);
  container.reset();

  // The test has no task to await for this check, so it lets time pass instead: 400 ms against an
  // answer delayed by 100 ms.
  const auto until = std::chrono::steady_clock::now() + 400ms;  // the answer comes and goes meanwhile
  engine::iterateUntil([&] { return std::chrono::steady_clock::now() > until; }, 2s);
  EXPECT_EQ(signedInRuns, 0);
  EXPECT_FALSE(LastConfirmedUser::load());
}

TEST(FriendlyAuthError, TextsByKindAndStatus) {
  platform::http::Request request;
  // Builds a failure that has an answer, while the helper below builds one where no answer came
  // and only the kind can choose the sentence.
  auto withStatus = [&](int status, json body) {
    return ApiRequestError(request, ApiErrorKind::badResponse, ApiResponse{.statusCode = status, .data = body},
                           std::nullopt);
  };
  auto withoutResponse = [&](ApiErrorKind kind) { return ApiRequestError(request, kind, std::nullopt, std::nullopt); };
  // The server's own sentence is shown for 401, but 404, 429 and 502 keep their fixed texts even
  // when it is present.
  const json detail = {{"detail", "Account locked"}};
  struct Case {
    ApiRequestError error;
    std::string text;
  };
  const std::vector<Case> cases{
      {withoutResponse(ApiErrorKind::receiveTimeout),
       "Connection timed out. Please check your internet and try again."},
      {withoutResponse(ApiErrorKind::badCertificate),
       "A network error occurred. Please check your connection and try again."},
      {withoutResponse(ApiErrorKind::cancelled), "Request was cancelled. Please try again."},
      {withoutResponse(ApiErrorKind::connectionError),
       "Could not connect to the server. Please check your internet connection."},
      {withoutResponse(ApiErrorKind::other), "A network error occurred. Please check your connection and try again."},
      {withStatus(401, detail), "Account locked"},
      {withStatus(403, json::object()), "Your account has been deactivated. Please contact support."},
      {withStatus(404, detail), "Account not found. Please check your details or create a new account."},
      {withStatus(409, json::object()), "An account with these details already exists."},
      {withStatus(422, json::object()), "Please check the information you entered and try again."},
      {withStatus(429, detail), "Too many attempts. Please wait a moment and try again."},
      {withStatus(400, json::object()), "Something went wrong. Please try again."},
      {withStatus(418, {{"detail", {{"code", 1}}}}), "{\"code\":1}"},
      {withStatus(502, detail), "Our servers are having trouble right now. Please try again later."},
      {withStatus(0, "plain"), "Something went wrong. Please try again."},
      // A null or blank "detail" is no sentence: the status's own is shown.
      {withStatus(401, {{"detail", nullptr}}), "Incorrect email or password. Check your credentials and try again."},
      {withStatus(403, {{"detail", nullptr}}), "Your account has been deactivated. Please contact support."},
      {withStatus(409, {{"detail", "  "}}), "An account with these details already exists."},
      {withStatus(422, {{"detail", nullptr}}), "Please check the information you entered and try again."},
      {withStatus(400, {{"detail", nullptr}}), "Something went wrong. Please try again."},
      {withStatus(400, {{"detail", ""}}), "Something went wrong. Please try again."},
  };
  // The expected text is also printed on failure, which tells the rows apart.
  for (const auto& c : cases) EXPECT_EQ(friendlyAuthError(c.error), c.text) << c.text;
  // An error that did not come from a request has a sentence of its own, and its message "x" is
  // not shown.
  EXPECT_EQ(friendlyAuthError(std::runtime_error("x")), "Something unexpected happened. Please try again.");
}

}  // namespace
}  // namespace hub
