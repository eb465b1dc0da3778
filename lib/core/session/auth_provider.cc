#include "core/session/auth_provider.h"

#include <stdexcept>

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/push/push_registration_service.h"
#include "core/session/friendly_auth_error.h"
#include "core/session/last_confirmed_user.h"
#include "core/session/session_hooks.h"
#include "core/storage/token_storage.h"
#include "core/utils/text.h"
#include "platform/json/json_values.h"

namespace hub {
namespace {

// A client that drops the stored session signs the app out.
[[maybe_unused]] const bool kSessionClearedSignsOut = [] {
  setSessionClearedAction([](platform::ProviderContainer& c) { c.notifier(authProvider).sessionEnded(); });
  return true;
}();

using engine::Task;
using nlohmann::json;

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

json otpBody(const OtpTarget& target) {
  json body = json::object();
  if (present(target.phoneNumber)) body["phone_number"] = *target.phoneNumber;
  if (present(target.email)) body["email"] = *target.email;
  return body;
}

// "expires_in" as an integer or as text that is one; anything else is absent.
std::optional<std::int64_t> wholeNumber(const json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_string()) return std::nullopt;
  const auto text = value.get<std::string>();
  std::size_t used = 0;
  try {
    const long long n = std::stoll(text, &used, 10);
    if (used == text.size() && !text.empty() && text.front() != ' ') return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::string requiredToken(const json& body, const char* key) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) throw std::runtime_error(std::string("sign-in answer lacks ") + key);
  return it->get<std::string>();
}

// Stores the new session and reads its user. Not bound to the notifier: once
// the tokens are stored it runs to the end even when the notifier goes
// meanwhile, so that a session whose user cannot be read is never left
// behind for the router to treat as signed in.
Task<UserModel> storeConfirmedSession(std::shared_ptr<ApiClient> client, std::string accessToken,
                                      std::optional<std::int64_t> expiresIn, std::string refreshToken,
                                      int sessionDurationDays) {
  auto saving = TokenStorage::saveTokens(accessToken, expiresIn, refreshToken, sessionDurationDays, true);
  co_await saving;
  std::exception_ptr failure;
  try {
    auto reading = client->get("/auth/me");
    ApiResponse me = co_await reading;
    co_return UserModel::fromJson(me.data);
  } catch (...) {
    failure = std::current_exception();
  }
  co_await TokenStorage::clearTokens();
  std::rethrow_exception(failure);
}

// The e-mail a 403 asks to verify, when the answer asks for verification.
std::optional<std::string> verificationEmail(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    if (!e.response() || e.statusCode() != 403) return std::nullopt;
    const json& body = e.response()->data;
    if (!body.is_object()) return std::nullopt;
    const json* detail = platform::member(body, "detail");
    const json& map = detail && detail->is_object() ? *detail : body;
    const json* flag = platform::member(map, "requires_email_verification");
    if (!flag || !flag->is_boolean() || !flag->get<bool>()) return std::nullopt;
    const json* email = platform::member(map, "email");
    if (!email || email->is_null()) return std::nullopt;
    std::string trimmed = trim(platform::textAsReceived(*email));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
  } catch (...) {
  }
  return std::nullopt;
}

bool isStatus(const std::exception_ptr& error, int status) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiRequestError& e) {
    return e.statusCode() == status;
  } catch (...) {
  }
  return false;
}

}  // namespace

// The check starts inside build() and may get as far as a first state
// before build() returns (a stored token and a remembered user are read at
// once): what it publishes meanwhile becomes build()'s state.
AuthState AuthNotifier::build() {
  sessionChecked_ = false;
  inBuild_ = true;
  initial_ = AuthState{};
  engine::detach(checkAuth());
  inBuild_ = false;
  return std::exchange(initial_, AuthState{});
}

const AuthState& AuthNotifier::current() const { return inBuild_ ? initial_ : state(); }

void AuthNotifier::publish(AuthState next) {
  if (inBuild_) {
    initial_ = std::move(next);
  } else if (next.isAuthenticated) {
    // Every signed-in state counts, also a refreshed user equal to the last:
    // the root object starts a synchronisation on each one.
    replaceState(std::move(next));
  } else {
    setState(std::move(next));
  }
}

std::shared_ptr<ApiClient> AuthNotifier::api() { return ref().container().read(apiClientProvider); }

void AuthNotifier::beginSessionOf(const UserModel& user) {
  const AuthState& now = current();
  if (now.user && now.user->id != user.id) SessionHooks::runSignedOut(ref().container());
  // What was built since the last session ended (the sign-in pages, a
  // signed-out start) was built for nobody: the new session starts empty.
  if (!(now.isAuthenticated && now.user && now.user->id == user.id)) ref().container().endSession();
}

void AuthNotifier::publishSignedIn(UserModel user) {
  beginSessionOf(user);
  AuthState next = current();
  next.user = std::move(user);
  next.isAuthenticated = true;
  next.isLoading = false;
  publish(std::move(next));
}

void AuthNotifier::setSignedIn(UserModel user) {
  publishSignedIn(std::move(user));
  runSignedInHooksOnceBuilt();
}

void AuthNotifier::sessionEnded() {
  if (!current().isAuthenticated) return;
  signOutLocally();
}

void AuthNotifier::signOutLocally() {
  LastConfirmedUser::clear();
  SessionHooks::runSignedOut(ref().container());
  ref().container().endSession();
  publish(AuthState{});
}

namespace {

// What still listens to a per-session provider the last session's end reset
// (a poller the home screen keeps observed) hears from the new session: the
// provider is built again now that the new user is published.
void buildObservedForTheNewSession(platform::ProviderContainer& container) {
  std::vector<std::shared_ptr<platform::detail::ElementBase>> waiting;
  for (const auto* provider : container.liveProviders()) {
    auto* element = container.find(*provider);
    if (element && !provider->isAppWide() && element->hasObservers() && !element->hasBuilt())
      waiting.push_back(element->shared_from_this());
  }
  for (auto& element : waiting) {
    if (element->disposed() || element->hasBuilt()) continue;
    try {
      element->ensureBuilt();
    } catch (const std::exception& e) {
      g_warning("%s could not be built for the new session: %s", element->provider().name().c_str(), e.what());
    }
  }
}

void startSessionProviders(platform::ProviderContainer& container) {
  buildObservedForTheNewSession(container);
  SessionHooks::runSignedIn(container);
}

}  // namespace

void AuthNotifier::refreshSessionProviders() { startSessionProviders(ref().container()); }

void AuthNotifier::runSignedInHooksOnceBuilt() {
  if (!inBuild_) {
    startSessionProviders(ref().container());
    return;
  }
  // Inside build() the state is not published yet and hooks could not read
  // it: they run on the loop's next turn, if this user is still signed in.
  struct Later {
    AuthNotifier* self;
    engine::LifeToken life;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* later = static_cast<Later*>(data);
        if (later->life.alive() && later->self->state().isAuthenticated)
          startSessionProviders(later->self->ref().container());
        return G_SOURCE_REMOVE;
      },
      new Later{this, lifeToken()}, [](gpointer data) { delete static_cast<Later*>(data); });
}

void AuthNotifier::startOperation(bool clearsVerification) {
  AuthState next = current();
  next.isLoading = true;
  next.error.reset();
  if (clearsVerification) next.requiresEmailVerification = false;
  publish(std::move(next));
}

void AuthNotifier::fail(std::exception_ptr error) {
  AuthState next = current();
  next.isLoading = false;
  next.error = friendlyAuthError(error);
  publish(std::move(next));
}

// Whatever ends the check (also a failure) marks it finished; when the
// notifier goes first, nothing here runs again.
Task<void> AuthNotifier::checkAuth() {
  std::exception_ptr failure;
  try {
    auto checking = checkStoredSession();
    co_await checking;
  } catch (...) {
    failure = std::current_exception();
  }
  sessionChecked_ = true;
  if (failure) std::rethrow_exception(failure);
}

Task<void> AuthNotifier::checkStoredSession() {
  const auto firstToken = co_await TokenStorage::getAccessToken();
  if (!present(firstToken)) co_return;
  if (co_await TokenStorage::isSessionExpired()) {
    co_await TokenStorage::clearTokens();
    signOutLocally();
    co_return;
  }

  // Until the server answers, the stored session is this user's: an offline
  // start must not leave the app signed out while the router shows home.
  if (auto cached = LastConfirmedUser::load(); cached && !current().isAuthenticated) {
    // What is kept per user (the offline rows above all) is needed now, not
    // only once the server has answered: setSignedIn runs the signed-in hooks.
    setSignedIn(std::move(*cached));
  }

  std::exception_ptr failure;
  try {
    auto client = api();
    if (co_await TokenStorage::accessTokenNeedsRefresh()) {
      const bool refreshed = co_await client->refreshTokens();
      if (!refreshed && !present(co_await TokenStorage::getRefreshToken())) {
        signOutLocally();
        co_return;
      }
    }
    ApiResponse me = co_await client->get("/auth/me");
    UserModel confirmed = UserModel::fromJson(me.data);
    // The remembered user the server confirms unchanged is no new state: a
    // start with a stored session counts as one sign-in (one full sync, one
    // "app_open"), not two.
    const bool unchanged = current().isAuthenticated && !current().isLoading && current().user == confirmed;
    if (!unchanged) publishSignedIn(std::move(confirmed));
    LastConfirmedUser::save(*current().user);
    refreshSessionProviders();
    co_return;
  } catch (const ApiRequestError&) {
    failure = std::current_exception();
  } catch (...) {
    // A malformed user changes nothing: the stored session stays.
  }
  if (failure) {
    const auto token = co_await TokenStorage::getAccessToken();
    if (present(token) && token != firstToken) co_return;  // a sign-in happened meanwhile
    if (isStatus(failure, 401)) {
      co_await TokenStorage::clearTokens();
      signOutLocally();
      co_return;
    }
  }
  // Any other failure (no network, a server error) changes nothing: the
  // stored session stays, with the remembered user when there is one.
}

Task<void> AuthNotifier::completeSignIn(ApiResponse response, int sessionDurationDays, bool clearsVerification) {
  const json& body = response.data;
  if (!body.is_object()) throw std::runtime_error("sign-in answer is not a map");
  const std::string accessToken = requiredToken(body, "access_token");
  const std::string refreshToken = requiredToken(body, "refresh_token");
  std::optional<std::int64_t> expiresIn;
  if (auto it = body.find("expires_in"); it != body.end()) expiresIn = wholeNumber(*it);

  LastConfirmedUser::clear();
  auto storing = storeConfirmedSession(api(), accessToken, expiresIn, refreshToken, sessionDurationDays);
  const UserModel user = co_await storing;
  beginSessionOf(user);
  AuthState next = current();
  next.user = user;
  next.isAuthenticated = true;
  next.isLoading = false;
  if (clearsVerification) next.requiresEmailVerification = false;
  publish(std::move(next));
  LastConfirmedUser::save(user);
  engine::detach(PushRegistrationService::registerIfAvailable(api()));
  refreshSessionProviders();
}

struct AuthNotifier::Submission {
  std::string path;
  json body;
  // Set when the answer is a session to sign in with, for that many days.
  std::optional<int> signInDays;
  bool clearsVerification = false;
};

Task<std::exception_ptr> AuthNotifier::submit(Submission submission) {
  startOperation(submission.clearsVerification);
  try {
    auto client = api();
    auto posting = client->post(std::move(submission.path), std::move(submission.body));
    ApiResponse response = co_await posting;
    if (submission.signInDays) {
      auto signingIn = completeSignIn(std::move(response), *submission.signInDays, submission.clearsVerification);
      co_await signingIn;
    } else {
      AuthState next = current();
      next.isLoading = false;
      publish(std::move(next));
    }
    co_return nullptr;
  } catch (...) {
    co_return std::current_exception();
  }
}

Task<bool> AuthNotifier::submitOrFail(Submission submission) {
  auto submitting = submit(std::move(submission));
  std::exception_ptr failure = co_await submitting;
  if (failure) fail(failure);
  co_return !failure;
}

Task<bool> AuthNotifier::loginWithEmail(std::string email, std::string password, int sessionDurationDays) {
  auto submitting = submit({"/auth/login/email",
                            {{"email", email}, {"password", password}, {"session_duration_days", sessionDurationDays}},
                            sessionDurationDays,
                            true});
  std::exception_ptr failure = co_await submitting;
  if (!failure) co_return true;
  if (auto pending = verificationEmail(failure)) {
    AuthState next = current();
    next.isLoading = false;
    next.error.reset();
    next.requiresEmailVerification = true;
    next.pendingVerificationEmail = *pending;
    publish(std::move(next));
    co_return false;
  }
  fail(failure);
  co_return false;
}

Task<bool> AuthNotifier::loginWithPhone(std::string phoneNumber, std::string password, int sessionDurationDays) {
  auto submitting = submitOrFail(
      {"/auth/login/phone",
       {{"phone_number", phoneNumber}, {"password", password}, {"session_duration_days", sessionDurationDays}},
       sessionDurationDays});
  co_return co_await submitting;
}

Task<bool> AuthNotifier::requestOTP(OtpTarget target) {
  if (!target.email && !target.phoneNumber) co_return false;
  auto submitting = submitOrFail({"/auth/otp/request", otpBody(target)});
  co_return co_await submitting;
}

Task<bool> AuthNotifier::verifyOTP(std::string otpCode, OtpTarget target) {
  if (!target.email && !target.phoneNumber) co_return false;
  json body = otpBody(target);
  body["otp_code"] = otpCode;
  body["session_duration_days"] = 30;
  auto submitting = submitOrFail({"/auth/otp/verify", std::move(body), 30});
  co_return co_await submitting;
}

Task<bool> AuthNotifier::completeSetup(std::string email, std::string fullName, std::string password) {
  auto submitting = submitOrFail(
      {"/auth/setup", {{"full_name", fullName}, {"email", toLowerCase(trim(email))}, {"password", password}}, 30});
  co_return co_await submitting;
}

Task<std::optional<std::string>> AuthNotifier::requestPasswordReset(std::optional<std::string> email,
                                                                    std::optional<std::string> phoneNumber) {
  json body = json::object();
  if (email) body["email"] = *email;
  if (phoneNumber) body["phone_number"] = *phoneNumber;
  auto submitting = submitOrFail({"/auth/password/reset/request", std::move(body)});
  if (!co_await submitting) co_return std::nullopt;
  co_return std::string();
}

Task<bool> AuthNotifier::confirmPasswordReset(std::string code, std::optional<std::string> email,
                                              std::string newPassword, std::optional<std::string> phoneNumber) {
  json body{{"code", code}, {"new_password", newPassword}};
  if (email) body["email"] = *email;
  if (phoneNumber) body["phone_number"] = *phoneNumber;
  auto submitting = submitOrFail({"/auth/password/reset/confirm", std::move(body)});
  co_return co_await submitting;
}

Task<bool> AuthNotifier::resendVerification(std::string email) {
  auto submitting = submitOrFail({"/auth/resend-verification", {{"email", email}}});
  co_return co_await submitting;
}

Task<bool> AuthNotifier::verifyEmail(std::string email, std::string code, int sessionDurationDays) {
  auto submitting = submitOrFail({"/auth/verify-email",
                                  {{"email", email}, {"code", code}, {"session_duration_days", sessionDurationDays}},
                                  sessionDurationDays,
                                  true});
  co_return co_await submitting;
}

Task<void> AuthNotifier::logout() {
  co_await TokenStorage::clearTokens();
  signOutLocally();
}

Task<void> AuthNotifier::refreshUser() {
  auto client = api();
  std::optional<UserModel> user;
  try {
    ApiResponse me = co_await client->get("/users/me");
    user = UserModel::fromJson(me.data);
  } catch (...) {
  }
  if (!user) {
    try {
      ApiResponse me = co_await client->get("/auth/me");
      user = UserModel::fromJson(me.data);
    } catch (...) {
    }
  }
  if (!user) co_return;
  // Another user than the one in the state: what was kept goes.
  if (current().user && current().user->id != user->id) beginSessionOf(*user);
  AuthState next = current();
  next.user = *user;
  publish(std::move(next));
  if (current().isAuthenticated) LastConfirmedUser::save(*user);
}

}  // namespace hub
