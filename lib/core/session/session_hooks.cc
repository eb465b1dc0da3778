#include "core/session/session_hooks.h"

#include <glib.h>

namespace hub {
namespace {

// Function-local, so hooks registered during static initialisation of other
// files find the list already made.
std::vector<SessionHook>& hooks() {
  static std::vector<SessionHook> list;
  return list;
}

// One holder that fails must not keep the others from clearing.
void runEach(platform::ProviderContainer& container, bool signedOut) {
  const auto copy = hooks();
  for (const auto& hook : copy) {
    const auto& fn = signedOut ? hook.signedOut : hook.signedIn;
    if (!fn) continue;
    try {
      fn(container);
    } catch (const std::exception& e) {
      g_warning("session hook %s failed: %s", hook.name.c_str(), e.what());
    } catch (...) {
      g_warning("session hook %s failed", hook.name.c_str());
    }
  }
}

}  // namespace

void SessionHooks::add(SessionHook hook) { hooks().push_back(std::move(hook)); }

void SessionHooks::runSignedOut(platform::ProviderContainer& container) { runEach(container, true); }

void SessionHooks::runSignedIn(platform::ProviderContainer& container) { runEach(container, false); }

std::vector<std::string> SessionHooks::names() {
  std::vector<std::string> out;
  for (const auto& hook : hooks()) out.push_back(hook.name);
  return out;
}

}  // namespace hub
