#pragma once
// AppHarness: everything a page test needs, made in one line.
//
//   TEST(AchievementsPage, ShowsTheList) {
//     testsupport::AppHarness app("farmer");
//     app.server.onJson("GET", "/api/v1/engagement/achievements", nlohmann::json::array());
//     app.go("/engagement/achievements");
//     app.waitForText("No achievements yet");
//   }
//
// It starts the fake back end and points the app at it, gives the process a
// scratch configuration folder and in-memory secret storage, signs a user of
// the given role in with a stored session that "/auth/me" confirms (or
// nobody), and shows the app's own router (its route table and redirect
// rule) inside a provider scope of its own container under the light theme,
// driven by the engine's tester. `show` mounts one page without the router.

#include <memory>
#include <optional>
#include <string>

#include "engine/testing/tester.h"
#include "platform/routing/router.h"
#include "platform/state/provider_container.h"
#include "tests/app_core/memory_stores.h"
#include "tests/support/fake_backend.h"

namespace testsupport {

class AppHarness {
 public:
  // Signed out.
  AppHarness();
  // Signed in as user 1 ("Test User") with `role` ("farmer", "customer", "admin", …).
  explicit AppHarness(std::string role);
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  FakeBackend server;
  engine::Tester tester;

  platform::ProviderContainer& container() { return *container_; }
  hub::test_support::MemorySecrets& secrets() { return *secrets_; }

  // Shows the app's router and navigates to `location` (through the redirect
  // rule, so a signed-out harness lands on the sign-in pages).
  void go(const std::string& location);
  platform::Router& router();
  // Mounts `page` as the whole window and lets its first frame build.
  void show(engine::Node page);
  // Pumps until `text` is on screen (fails the test after five seconds).
  void waitForText(const std::string& text);
  // Requests the app sent to "/api/v1" + `path`.
  std::size_t requestsTo(const std::string& method, const std::string& path) const;

 private:
  void prepare(std::optional<std::string> role);

  std::shared_ptr<hub::test_support::MemorySecrets> secrets_;
  std::unique_ptr<platform::ProviderContainer> container_;
  bool routerShown_ = false;
};

}  // namespace testsupport
