#pragma once
// The sign-in pages on the app harness, signed out, in a router of their own
// ("/home" stands for the signed-in home), talking to the fake back end
// through the real HTTP client and token storage.

#include <functional>
#include <string>

#include "core/session/auth_provider.h"
#include "core/session/last_confirmed_user.h"
#include "features/auth/auth_routes.h"
#include "tests/support/app_harness/app_harness.h"

namespace signin_test {

using namespace std::chrono_literals;
using testsupport::Reply;

inline const nlohmann::json kFarmer = {{"id", 7}, {"full_name", "Chikondi Banda"}, {"role", "farmer"}};
inline const nlohmann::json kTokens = {{"access_token", "a1"}, {"refresh_token", "r1"}, {"expires_in", 3600}};

// The sign-in feature's endpoints: who the session is and that the
// installation is set up.
inline void serveSignIn(testsupport::AppHarness& app) {
  app.server.onJson("GET", "/api/v1/auth/me", kFarmer);
  app.server.onJson("GET", "/api/v1/auth/setup-status", {{"setup_required", false}});
}

// Settling leaves timers due later than 100 ms pending, so that letting a
// page settle never ticks a one-second countdown on.
class SignInHarness : public testsupport::AppHarness {
 public:
  SignInHarness() : AppHarness({.settleWindow = engine::Millis(100)}) {
    hub::LastConfirmedUser::clear();
    serveSignIn(*this);
  }

  // Opens the account routes at `location`. Unless told otherwise, waits
  // until the sign-in page has its setup answer.
  void open(const std::string& location, bool waitForSetupAnswer = true) {
    auto rows = hub::auth::signInRoutes();
    rows.push_back(platform::route(
        "/home", [](engine::BuildContext&, const platform::RouteState&) { return engine::Text("Home page"); }));
    showRoutes(std::move(rows), location);
    settle();
    // The sign-in page asks whether the installation is set up before it
    // shows its form; the first request of a process also loads the HTTP stack.
    if (waitForSetupAnswer) waitUntil([&] { return !tester.exists(engine::byText("Checking setup…")); });
  }

  void waitForLocation(const std::string& location) {
    waitUntil([&] { return router().location() == location; });
  }

  hub::AuthState auth() { return container().read(hub::authProvider); }
  nlohmann::json lastBody(const std::string& method, const std::string& path) const {
    auto requests = sent(method, path);
    return requests.empty() ? nlohmann::json() : requests.back().json();
  }
};

}  // namespace signin_test
