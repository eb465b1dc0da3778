#include "shared/providers/auth_provider.h"

namespace hub {

AuthState AuthNotifier::build() { return AuthState{}; }

void AuthNotifier::setSignedIn(UserModel user) {
  AuthState next = state();
  next.user = std::move(user);
  next.isAuthenticated = true;
  next.isLoading = false;
  setState(std::move(next));
}

void AuthNotifier::sessionEnded() {
  if (!state().isAuthenticated) return;
  setState(AuthState{});
}

}  // namespace hub
