/*
 * Holds the sign-in state and runs the named hooks around its changes. Sign-in publishes the state
 * first and then runs its hooks; both ways of signing out run theirs first, while the old state is
 * still in place.
 */
#include "shared/providers/auth_provider.h"

#include <glib.h>

#include "core/network/api_client_provider.h"
#include "core/storage/token_storage.h"

namespace hub {

AuthState AuthNotifier::build() { return AuthState{}; }

void AuthNotifier::setSignedIn(UserModel user) {
  AuthState next = state();
  next.user = std::move(user);
  next.isAuthenticated = true;
  next.isLoading = false;
  setState(std::move(next));
  runHooks(signInHooks_);
}

void AuthNotifier::sessionEnded() {
  if (!state().isAuthenticated) return;
  runSignOutHooks();
  setState(AuthState{});
}

void AuthNotifier::addSignOutHook(std::string name, std::function<void()> hook) {
  signOutHooks_[std::move(name)] = std::move(hook);
}

void AuthNotifier::addSignInHook(std::string name, std::function<void()> hook) {
  signInHooks_[std::move(name)] = std::move(hook);
}

// Hooks run in name order, not in order of registration, and one that throws a std::exception does
// not stop the next.
void AuthNotifier::runHooks(const std::map<std::string, std::function<void()>>& registered) {
  auto hooks = registered;  // a hook may register again while it runs
  for (auto& [name, hook] : hooks) {
    try {
      hook();
    } catch (const std::exception& e) {
      g_warning("sign-out hook %s failed: %s", name.c_str(), e.what());
    }
  }
}

engine::Task<void> AuthNotifier::logout() {
  try {
    auto clearing = TokenStorage::clearTokens();
    co_await clearing;
  } catch (const std::exception& e) {
    g_warning("could not clear the stored session: %s", e.what());
  }
  // The notifier may have been disposed of during the wait, and then its state must not be
  // touched.
  if (!mounted()) co_return;
  runSignOutHooks();
  setState(AuthState{});
}

engine::Task<void> AuthNotifier::refreshUser() {
  auto api = ref().read(apiClientProvider);
  for (const char* path : {"/users/me", "/auth/me"}) {
    std::optional<UserModel> user;
    try {
      auto request = api->get(path);
      ApiResponse response = co_await request;
      user = UserModel::fromJson(response.data);
    } catch (...) {
      user.reset();
    }
    if (!mounted()) co_return;
    if (user) {
      // Reads the state after the wait, so changes made meanwhile survive; only the user is
      // replaced, and no sign-in hooks run.
      AuthState next = state();
      next.user = std::move(*user);
      setState(std::move(next));
      co_return;
    }
  }
}

}  // namespace hub
