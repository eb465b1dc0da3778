#pragma once
// The authentication state that the router, the root object and most screens
// watch. So far this holds the state and its two transitions that the app
// foundation needs; the sign-in operations join it later.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/async/task.h"

#include "platform/state/notifier_provider.h"
#include "shared/models/user_model.h"

namespace hub {

struct AuthState {
  std::optional<UserModel> user;
  bool isAuthenticated = false;
  bool isLoading = false;
  std::optional<std::string> error;
  bool requiresEmailVerification = false;
  std::optional<std::string> pendingVerificationEmail;

  bool operator==(const AuthState&) const = default;
};

class AuthNotifier : public platform::Notifier<AuthState> {
 public:
  AuthState build() override;

  // Publishes `user` as signed in (a confirmed session or a completed sign-in).
  void setSignedIn(UserModel user);
  // The stored session is gone (cleared by the HTTP client after a failed
  // refresh, or an expired session): publish a fresh signed-out state,
  // unless the state is signed out already (a sign-in in progress keeps its
  // loading flag and error).
  void sessionEnded();

  // Clears the stored tokens, runs the sign-out hooks and publishes a fresh
  // signed-out state. Sends nothing.
  engine::Task<void> logout();
  // Reloads the signed-in user from GET "/users/me", else "/auth/me"; when
  // both fail nothing changes. Never raises.
  engine::Task<void> refreshUser();

  // State kept per user (employer context, identity verification) registers
  // here to be cleared whenever the session ends, so the next user of this
  // window never sees it. A hook of the same name replaces the earlier one.
  void addSignOutHook(std::string name, std::function<void()> hook);
  // Run after each session begins (setSignedIn), so such state is fetched
  // again for the new user.
  void addSignInHook(std::string name, std::function<void()> hook);

 private:
  static void runHooks(const std::map<std::string, std::function<void()>>& hooks);
  void runSignOutHooks() { runHooks(signOutHooks_); }
  std::map<std::string, std::function<void()>> signOutHooks_, signInHooks_;
};

inline const auto authProvider =
    platform::NotifierProvider<AuthNotifier>([] { return std::make_unique<AuthNotifier>(); }, "authProvider");

}  // namespace hub
