#pragma once
// SessionHooks: where state that lives outside the provider container (a
// static cache, the local store's current owner) registers, so that signing
// out (offline too) leaves nothing of the last user behind and a new user
// starts clean. Providers need none: the container drops every per-session
// provider when the session ends. See docs/session-hooks.md.
//
//   // next to the state it clears, in a .cc file linked whenever it is:
//   const SessionHookRegistration pendingAssessmentHook{{
//       .name = "pending health assessment",
//       .signedOut = [](platform::ProviderContainer&) { HealthAssessmentBridge::clear(); },
//   }};
//
// `signedOut` runs before the signed-out state is published (logout, an
// expired or rejected session, a session the HTTP client dropped) and before
// a different user's sign-in is published, just before the container's
// session ends. `signedIn`, when given, runs after every confirmed session
// and completed sign-in (the local store takes its owner; a provider read
// while the server could not be reached may fetch again).

#include <functional>
#include <string>
#include <vector>

namespace platform {
class ProviderContainer;
}

namespace hub {

struct SessionHook {
  std::string name;
  std::function<void(platform::ProviderContainer&)> signedOut;
  std::function<void(platform::ProviderContainer&)> signedIn;  // optional
};

class SessionHooks {
 public:
  static void add(SessionHook hook);
  static void runSignedOut(platform::ProviderContainer& container);
  static void runSignedIn(platform::ProviderContainer& container);
  // The registered names, in registration order (for tests and logs).
  static std::vector<std::string> names();
};

// Registers at static initialisation, for hooks declared at namespace scope.
struct SessionHookRegistration {
  explicit SessionHookRegistration(SessionHook hook) { SessionHooks::add(std::move(hook)); }
};

}  // namespace hub
