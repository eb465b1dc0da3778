#pragma once
// AuthNotifier owns the signed-in user and the state of every sign-in flow,
// published by authProvider as an immutable AuthState. At start it checks
// the stored session with the back end; its operations sign in (password,
// one-time code, e-mail verification, first-run setup), reset passwords and
// sign out. The sign-in operations never throw: they return a result and put
// the user-facing text (friendlyAuthError) into AuthState::error. Their
// coroutines are bound to the notifier: once its provider is disposed they
// never resume, and whoever awaits them gets engine::Cancelled.

#include <memory>
#include <optional>
#include <string>

#include "core/session/user_model.h"
#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"

namespace hub {

class ApiClient;
struct ApiResponse;

struct AuthState {
  std::optional<UserModel> user;
  bool isAuthenticated = false;
  bool isLoading = false;
  std::optional<std::string> error;
  bool requiresEmailVerification = false;
  std::optional<std::string> pendingVerificationEmail;

  bool operator==(const AuthState&) const = default;
};

// Where a one-time code goes: an e-mail address, a phone number, or both.
// Each is sent only when it is given and not empty.
struct OtpTarget {
  std::optional<std::string> email;
  std::optional<std::string> phoneNumber;
};

class AuthNotifier : public platform::Notifier<AuthState> {
 public:
  // The initial signed-out state; the session check runs without being awaited.
  AuthState build() override;

  engine::Task<bool> loginWithEmail(std::string email, std::string password, int sessionDurationDays = 30);
  engine::Task<bool> loginWithPhone(std::string phoneNumber, std::string password, int sessionDurationDays = 30);
  // False at once, state untouched, when neither target is given.
  engine::Task<bool> requestOTP(OtpTarget target);
  // Always asks for a 30-day session.
  engine::Task<bool> verifyOTP(std::string otpCode, OtpTarget target);
  // Creates the first administrator of a fresh installation.
  engine::Task<bool> completeSetup(std::string email, std::string fullName, std::string password);
  // Empty text on success, nothing on failure.
  engine::Task<std::optional<std::string>> requestPasswordReset(std::optional<std::string> email,
                                                                std::optional<std::string> phoneNumber);
  engine::Task<bool> confirmPasswordReset(std::string code, std::optional<std::string> email, std::string newPassword,
                                          std::optional<std::string> phoneNumber);
  engine::Task<bool> resendVerification(std::string email);
  engine::Task<bool> verifyEmail(std::string email, std::string code, int sessionDurationDays);
  // Clears every stored token, the process-wide per-user state (SessionHooks)
  // and every per-session provider (ProviderContainer::endSession), then
  // publishes the signed-out state. Sends nothing (the back end has no revocation), so
  // it works offline.
  engine::Task<void> logout();
  // GET "/users/me", else "/auth/me"; failures change nothing.
  engine::Task<void> refreshUser();

  // Publishes `user` as signed in (the remembered user of an offline start,
  // test set-ups) and runs the SessionHooks' signedIn for them.
  void setSignedIn(UserModel user);
  // The HTTP client dropped the stored session (expired, refresh refused):
  // publish a fresh signed-out state unless the state is signed out already
  // (a sign-in in progress keeps its loading flag and error).
  void sessionEnded();

  // Whether the session check of build() has finished (tests wait for it).
  bool sessionChecked() const { return sessionChecked_; }

 private:
  engine::Task<void> checkAuth();
  engine::Task<void> checkStoredSession();
  engine::Task<void> completeSignIn(ApiResponse response, int sessionDurationDays, bool clearsVerification);
  // One operation's POST (defined beside the operations).
  struct Submission;
  // Loading, the POST, then the answer's session or the end of loading: the
  // failure comes back unpublished (null on success).
  engine::Task<std::exception_ptr> submit(Submission submission);
  // submit, with a failure published as the state's error.
  engine::Task<bool> submitOrFail(Submission submission);
  void startOperation(bool clearsVerification = false);
  void fail(std::exception_ptr error);
  void signOutLocally();
  void refreshSessionProviders();
  std::shared_ptr<ApiClient> api();
  // The session hooks' signedIn, deferred to the loop's next turn when the
  // state is still being built.
  void runSignedInHooksOnceBuilt();
  void publishSignedIn(UserModel user);
  // Ends the session in the container unless `user` is signed in already
  // (and runs the SessionHooks' signedOut first when the state holds another
  // user), so nothing kept for the last user reaches the next one.
  void beginSessionOf(const UserModel& user);

  const AuthState& current() const;
  void publish(AuthState next);

  bool sessionChecked_ = false;
  bool inBuild_ = false;
  AuthState initial_;
};

inline const auto authProvider =
    platform::NotifierProvider<AuthNotifier>([] { return std::make_unique<AuthNotifier>(); }, "authProvider").appWide();

}  // namespace hub
