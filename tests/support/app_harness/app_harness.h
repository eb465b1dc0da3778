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
// driven by the engine's tester. `show` mounts one page without the router
// (or a router of the test's own: declare that router before the harness, so
// that it outlives the page).
//
// The network link the app sees is a fake one the test switches
// (`network()`: wifi until told otherwise). Pages that keep data offline ask
// for a local database of the test's own:
//
//   testsupport::AppHarness app("farmer", {.localDatabase = true});
//   app.network().current = platform::connectivity::LinkKind::none;
//   app.go("/farms/new");  …  EXPECT_EQ(app.sql("SELECT id FROM farms").size(), 1u);
//
// A feature's fixture (tests/<feature>/) registers that feature's endpoints
// on the harness with a small function of its own, so that every test of the
// feature starts from the same fake back end:
//
//   void serveRecordingGroups(testsupport::AppHarness& app, nlohmann::json groups);
//
// A test of pages in a router of its own (a few rows, stand-ins for the rest)
// signs in with `signIn(user)` and mounts that router with `show`.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/session/user_model.h"
#include "engine/testing/tester.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/routing/router.h"
#include "platform/sqlite/sql_statement.h"
#include "platform/state/provider_container.h"
#include "tests/app_core/memory_stores.h"
#include "tests/support/fake_backend.h"

namespace testsupport {

inline constexpr engine::Millis kDefaultSettleWindow{500};

struct AppHarnessOptions {
  // A local database in the test's own scratch folder (emptied first), open
  // and owned by the signed-in user before anything shows; closed with the
  // harness.
  bool localDatabase = false;
  // With localDatabase: the file an earlier harness of the same test left
  // is opened as it is, as after a restart of the app.
  bool reopenLocalDatabase = false;
  // The sync service starts no pass by itself (none at start, none periodic,
  // none when the network returns): only `scheduleSync` and `syncAll` run
  // one, so the test sees exactly the requests of what it did.
  bool syncOnlyWhenAsked = false;
  // A signed-out harness with a session in the token store, as after a sign-in
  // whose user `signIn` sets later.
  bool storedSession = false;
  // Timers due within this window still count as work when the harness
  // settles or waits. A page that counts down by the second (a code's resend
  // delay) narrows it, so that settling never ticks the countdown on: a
  // window narrower than the default also keeps `settle` from moving the
  // fake clock on by its fixed 50 ms (it waits on the loopback answers
  // instead).
  engine::Millis settleWindow{kDefaultSettleWindow};
  // Stand-ins the app's container starts with (a piece that is not built
  // yet, reached through a provider).
  std::vector<platform::ProviderOverride> overrides;
};

class AppHarness {
 public:
  // Signed out.
  AppHarness();
  explicit AppHarness(AppHarnessOptions options);
  // Signed in as user 1 ("Test User") with `role` ("farmer", "customer", "admin", …),
  // once the stored session's check has had its answer.
  explicit AppHarness(std::string role, AppHarnessOptions options = {});
  ~AppHarness();
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  FakeBackend server;
  engine::Tester tester;

  platform::ProviderContainer& container() { return *container_; }
  // Sets the signed-in state to `user` at once, as a finished sign-in does;
  // the server is not asked.
  void signIn(hub::UserModel user);
  hub::test_support::MemorySecrets& secrets() { return *secrets_; }
  // The link every connectivity check of the app answers with: set `current`
  // for the next check, or `report` a change to the listeners as well.
  platform::connectivity::FakeConnectivityChecker& network() { return *network_; }

  // Shows the app's router and navigates to `location` (through the redirect
  // rule, so a signed-out harness lands on the sign-in pages).
  void go(const std::string& location);
  // Shows a router of the test's own instead of the app's: only `routes` (a
  // feature's rows and stand-ins for the rest), at `location`, under the dark
  // theme when `dark`. `router()` is that router from then on.
  void showRoutes(std::vector<platform::RouteNode> routes, const std::string& location, bool dark = false);
  // The router on screen: the test's own after `showRoutes`, else the app's.
  platform::Router& router();
  // A fresh copy of the table the app's router is built with.
  static std::vector<platform::RouteNode> routeTable();
  // Mounts `page` as the whole window (under the dark theme when `dark`) and
  // lets its first frame build.
  void show(engine::Node page, bool dark = false);
  // Pumps until `text` is on screen (fails the test after five seconds).
  void waitForText(const std::string& text);
  // waitForText, then pumps until the frames, animations and due timers are
  // done, for a test that goes on acting on the page.
  void waitFor(const std::string& text);
  // The same for a text that contains `part`.
  void waitForContaining(const std::string& part);
  // Pumps until `done` holds (fails the test after five seconds), then
  // settles as `waitFor` does.
  void waitUntil(const std::function<bool()>& done);
  // Pumps until `count` requests to "/api/v1" + `path` came, then settles.
  void waitForRequests(const std::string& method, const std::string& path, std::size_t count = 1);
  // Lets the page finish what it started: frames, animations, due timers and
  // the loopback answers that come meanwhile.
  void settle();
  // Requests the app sent to "/api/v1" + `path`.
  std::size_t requestsTo(const std::string& method, const std::string& path) const;
  std::vector<RecordedRequest> sent(const std::string& method, const std::string& path) const;
  // For a test that drives a real window on the main loop instead of the
  // tester: timers run on the real clock from now on, and a stored session
  // counts its expiry on it.
  void useRealClock();
  // A statement on the local database (`localDatabase` only).
  platform::sqlite::Rows sql(const std::string& statement, platform::sqlite::Args args = {});

 private:
  void prepare(std::optional<std::string> role, const AppHarnessOptions& options);
  void storeSession();
  void openLocalDatabase(bool reopen);

  std::shared_ptr<hub::test_support::MemorySecrets> secrets_;
  std::shared_ptr<platform::connectivity::FakeConnectivityChecker> network_;
  std::unique_ptr<platform::ProviderContainer> container_;
  std::unique_ptr<platform::Router> ownRouter_;
  bool routerShown_ = false;
  bool localDatabase_ = false;
  bool sessionStored_ = false;
  engine::Millis settleWindow_{kDefaultSettleWindow};
};

}  // namespace testsupport
