#pragma once
// SessionHooks: the one place every holder of per-user state registers with,
// so that signing out (offline too) leaves nothing of the last user behind
// and a new user starts clean. See docs/session-hooks.md.
//
//   // next to the provider it clears (a .cc file that is linked whenever the
//   // provider is):
//   const SessionHookRegistration cartHook{{
//       .name = "cart",
//       .signedOut = [](platform::ProviderContainer& c) { c.invalidate(cartProvider); },
//   }};
//
// `signedOut` runs before the signed-out state is published (logout, an
// expired or rejected session, a session the HTTP client dropped) and before
// a different user's sign-in is published. `signedIn`, when given, runs after
// every confirmed session and completed sign-in (the employer context is
// fetched again for the user now signed in).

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
