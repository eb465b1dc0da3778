// Two accounts signing in and out through the authentication state on one
// machine and one local database.

#include "core/offline/sync_providers.h"
#include "core/session/auth_provider.h"
#include "core/session/last_confirmed_user.h"
#include "core/storage/token_storage.h"
#include "engine/async/fake_clock.h"
#include "features/farms/data/farm_local_repository.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/app_core/memory_stores.h"
#include "tests/app_core/test_prefs.h"
#include "tests/offline/local_store_fixture.h"
#include "tests/support/fake_backend.h"

namespace hub::offline::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::connectivity::ConnectivityChecker;
using platform::connectivity::FakeConnectivityChecker;
using platform::connectivity::LinkKind;
using testsupport::RecordedRequest;
using testsupport::Reply;

class SessionOwnerTest : public LocalStoreTest {
 protected:
  engine::FakeClock clock;
  engine::FakeClock::Scope scope{clock};
  testsupport::FakeBackend server;
  std::shared_ptr<test_support::MemorySecrets> secrets = std::make_shared<test_support::MemorySecrets>();
  std::shared_ptr<FakeConnectivityChecker> checker = std::make_shared<FakeConnectivityChecker>(LinkKind::wifi);
  std::unique_ptr<platform::ProviderContainer> container;
  int nextFarm = 300;

  void SetUp() override {
    LocalStoreTest::SetUp();
    openLocal();
    test_support::useServer(server.baseUrl());
    TokenStorage::use(secrets, nullptr);
    LastConfirmedUser::clear();
    ConnectivityChecker::setShared(checker);
    // Each account signs in with its own password and gets its own token.
    server.on("POST", "/api/v1/auth/login/email", [](const RecordedRequest& r) {
      const std::string who = r.json()["password"];
      return Reply::json({{"access_token", "token-" + who}, {"refresh_token", "r-" + who}, {"expires_in", 3600}});
    });
    server.on("GET", "/api/v1/auth/me", [](const RecordedRequest& r) {
      const bool ama = r.headers.get("Authorization") == "Bearer token-ama";
      return Reply::json({{"id", ama ? 1 : 2}, {"full_name", ama ? "Ama" : "Bo"}, {"role", "farmer"}});
    });
    server.on("POST", "/api/v1/farmers/farms", [this](const RecordedRequest& r) {
      json body = r.json();
      body["id"] = nextFarm++;
      return Reply::json(body);
    });
    container = std::make_unique<platform::ProviderContainer>();
    auto& auth = container->notifier(authProvider);
    engine::iterateUntil([&] { return auth.sessionChecked(); }, 10s);
  }
  void TearDown() override {
    container.reset();
    ConnectivityChecker::setShared(nullptr);
    LocalStoreTest::TearDown();
  }

  void signIn(const std::string& who) {
    ASSERT_TRUE(runUntilComplete(container->notifier(authProvider).loginWithEmail(who + "@farm.mw", who)));
  }
  void signOut() { runUntilComplete(container->notifier(authProvider).logout()); }
  std::vector<std::string> farmNames() {
    std::vector<std::string> names;
    for (const auto& f : runUntilComplete(FarmLocalRepository().getAllLocal())) names.push_back(f.name);
    return names;
  }
  // The farms each pass uploaded, with the token that went with them.
  std::vector<std::pair<std::string, std::string>> pushFarms() {
    server.clearRequests();
    runUntilComplete(container->read(syncServiceProvider)->syncAll(SyncScope::pushOnly));
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& r : server.requestsTo("POST", "/api/v1/farmers/farms"))
      sent.emplace_back(r.json()["name"], r.headers.get("Authorization").value_or(""));
    return sent;
  }
};

using Sent = std::vector<std::pair<std::string, std::string>>;

// Serves the loop (and the fake back end) for a while.
void serveFor(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  engine::iterateUntil([&] { return std::chrono::steady_clock::now() >= until; }, span + 5s);
}

TEST_F(SessionOwnerTest, ASecondAccountNeverSeesNorUploadsTheFirstAccountsRows) {
  signIn("ama");
  EXPECT_EQ(LocalOwner::current(), 1);
  runUntilComplete(FarmLocalRepository().createFarm("Ama's farm"));
  signOut();
  EXPECT_EQ(LocalOwner::current(), std::nullopt);
  EXPECT_TRUE(farmNames().empty());

  signIn("bo");
  EXPECT_EQ(LocalOwner::current(), 2);
  EXPECT_TRUE(farmNames().empty());
  runUntilComplete(FarmLocalRepository().createFarm("Bo's farm"));
  EXPECT_EQ(pushFarms(), (Sent{{"Bo's farm", "Bearer token-bo"}}));

  // Back to the first account: its offline farm is there again and goes up
  // with its own token.
  signOut();
  signIn("ama");
  EXPECT_EQ(farmNames(), std::vector<std::string>{"Ama's farm"});
  EXPECT_EQ(pushFarms(), (Sent{{"Ama's farm", "Bearer token-ama"}}));
}

// A pass that is still waiting on an answer when its account signs out and
// another signs in sends nothing more, with either token, and writes nothing:
// the first account's rows wait for its own next pass.
TEST_F(SessionOwnerTest, APassCutBySignOutSendsNoRowWithTheNextAccountsToken) {
  signIn("ama");
  runUntilComplete(FarmLocalRepository().createFarm("Ama's first farm"));
  runUntilComplete(FarmLocalRepository().createFarm("Ama's second farm"));
  server.on("POST", "/api/v1/farmers/farms", [this](const RecordedRequest& r) {
    json body = r.json();
    body["id"] = nextFarm++;
    return Reply::json(body).after(400ms);
  });
  server.clearRequests();
  auto pass = container->read(syncServiceProvider)->syncAll(SyncScope::pushOnly);
  engine::iterateUntil([&] { return !server.requestsTo("POST", "/api/v1/farmers/farms").empty(); }, 10s);

  signOut();
  signIn("bo");
  EXPECT_EQ(runUntilComplete(pass), SyncOutcome::signedOut);
  const auto firstPass = server.requestsTo("POST", "/api/v1/farmers/farms");
  serveFor(600ms);  // well past the slow answer
  ASSERT_EQ(server.requestsTo("POST", "/api/v1/farmers/farms").size(), 1u);
  EXPECT_EQ(firstPass[0].headers.get("Authorization"), "Bearer token-ama");
  EXPECT_TRUE(farmNames().empty());
  EXPECT_TRUE(pushFarms().empty());

  // The cut upload's answer never arrived: that farm is looked up on the
  // server first and, not found there, goes up again with the same
  // idempotency key.
  signOut();
  signIn("ama");
  server.onJson("GET", "/api/v1/farmers/farms", {{"items", json::array()}, {"total", 0}});
  server.clearRequests();
  runUntilComplete(container->read(syncServiceProvider)->syncAll(SyncScope::pushOnly));
  const auto lookups = server.requestsTo("GET", "/api/v1/farmers/farms");
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].headers.get("Authorization"), "Bearer token-ama");
  const auto again = server.requestsTo("POST", "/api/v1/farmers/farms");
  ASSERT_EQ(again.size(), 2u);
  for (const auto& r : again) EXPECT_EQ(r.headers.get("Authorization"), "Bearer token-ama");
  EXPECT_EQ(again[0].json()["name"], firstPass[0].json()["name"]);
  EXPECT_EQ(again[0].headers.get("Idempotency-Key"), firstPass[0].headers.get("Idempotency-Key"));
  EXPECT_TRUE(sql("SELECT id FROM farms WHERE sync_status != 'synced'").empty());
}

// A request cut by the sign-out is no failure of its row: nothing is logged
// (the log would go to whoever signs in next), and the row stays "syncing"
// for its owner's next pass to recover.
TEST_F(SessionOwnerTest, AnUploadCutBySignOutRecordsNoFailure) {
  signIn("ama");
  runUntilComplete(FarmLocalRepository().createFarm("Ama's farm"));
  server.on("POST", "/api/v1/farmers/farms", [](const RecordedRequest&) {
    return Reply::json({{"id", 301}}).after(400ms);
  });
  auto pass = container->read(syncServiceProvider)->syncAll(SyncScope::pushOnly);
  engine::iterateUntil([&] { return !server.requestsTo("POST", "/api/v1/farmers/farms").empty(); }, 10s);

  signOut();
  EXPECT_EQ(runUntilComplete(pass), SyncOutcome::signedOut);
  serveFor(600ms);  // well past the slow answer
  EXPECT_TRUE(sql("SELECT id FROM sync_logs").empty());
  EXPECT_EQ(sql("SELECT sync_status FROM farms").at(0)["sync_status"], "syncing");
}

// The pull's answer to the first account, arriving after the switch, is
// stored for nobody, and the pass asks nothing more.
TEST_F(SessionOwnerTest, APullCutBySignOutStoresNothingForTheNextAccount) {
  signIn("ama");
  server.on("GET", "/api/v1/farmers/farms", [](const RecordedRequest& r) {
    const bool ama = r.headers.get("Authorization") == "Bearer token-ama";
    json farm = {{"id", ama ? 501 : 502},
                 {"name", ama ? "Ama's server farm" : "Bo's server farm"},
                 {"updated_at", "2026-01-02T00:00:00Z"}};
    return Reply::json({{"items", {farm}}, {"total", 1}}).after(300ms);
  });
  server.clearRequests();
  auto pass = container->read(syncServiceProvider)->syncAll(SyncScope::full);
  engine::iterateUntil([&] { return !server.requestsTo("GET", "/api/v1/farmers/farms").empty(); }, 10s);
  signOut();
  signIn("bo");
  EXPECT_EQ(runUntilComplete(pass), SyncOutcome::signedOut);
  serveFor(500ms);
  for (const auto& r : server.requests()) {
    if (!r.path.starts_with("/api/v1/auth/")) {
      EXPECT_NE(r.headers.get("Authorization"), "Bearer token-bo") << r.path;
    }
  }
  EXPECT_TRUE(farmNames().empty());
  EXPECT_TRUE(sql("SELECT id FROM farms").empty());
  EXPECT_TRUE(sql("SELECT entity_type FROM sync_metadata").empty());
}

// An offline start takes the remembered user before the server answers; its
// rows must be there at once.
TEST_F(SessionOwnerTest, AnOfflineStartShowsTheRememberedUsersRows) {
  signIn("ama");
  runUntilComplete(FarmLocalRepository().createFarm("Ama's farm"));
  container.reset();
  LocalOwner::signOut();  // as a new process starts

  server.failNext(10, 0);  // no answer at all
  container = std::make_unique<platform::ProviderContainer>();
  auto& auth = container->notifier(authProvider);
  engine::iterateUntil([&] { return auth.sessionChecked(); }, 10s);
  ASSERT_TRUE(auth.state().isAuthenticated);
  EXPECT_EQ(LocalOwner::current(), 1);
  EXPECT_EQ(farmNames(), std::vector<std::string>{"Ama's farm"});
}

}  // namespace
}  // namespace hub::offline::testing
