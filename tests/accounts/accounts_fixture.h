#pragma once
// The account pages on the app harness: signed out over a stored session
// (a test signs its user in with `signIn(user(…))`), the help centre's
// articles read from the source tree, and a router of the test's own with
// the rows it names (every other location shows the not-found page).

#include <string>
#include <vector>

#include "core/session/user_model.h"
#include "core/utils/asset_text.h"
#include "engine/ui/ui.h"
#include "platform/routing/ui/router_view.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/source_assets.h"

namespace hub::accounts_test {

inline UserModel user(std::int64_t id, std::string role, std::string name = "Ada Banda") {
  UserModel u;
  u.id = id;
  u.fullName = std::move(name);
  u.role = std::move(role);
  u.email = "ada@example.com";
  u.phoneNumber = "+265991234567";
  return u;
}

// A page that only names its location, standing in for pages of other areas.
inline platform::RouteNode stubRoute(std::string path) {
  return platform::route(path, [path](engine::BuildContext&, const platform::RouteState& s) {
    return engine::Node(engine::Scaffold(
        {.appBar = engine::AppBar({.titleText = "stub " + path}), .body = engine::Text("at " + s.location)}));
  });
}

class AccountsApp : public testsupport::AppHarness {
 public:
  AccountsApp() : AppHarness({.storedSession = true}) { setAssetsFolder(testsupport::sourceAssetsFolder()); }

  // Shows `routes` at `location` and lets the first page load.
  void start(std::vector<platform::RouteNode> routes, const std::string& location) {
    showRoutes(std::move(routes), location);
    settle();
  }
};

}  // namespace hub::accounts_test
