// The full synchronisation the root object starts when the state becomes
// signed in, on a local database of the test's own. The pass is waited for
// and the session ended before the test ends, so nothing of it reaches the
// tests after it.

#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>

#include "app/app_start_up.h"
#include "core/offline/local_database.h"
#include "core/offline/sync_providers.h"
#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "engine/async/main_loop.h"
#include "engine/testing/tester.h"
#include "engine/ui/ui.h"
#include "features/farms/data/farm_local_repository.h"
#include "tests/app_ui/started_app.h"
#include "tests/support/fake_backend.h"

namespace hub {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::RecordedRequest;
using testsupport::Reply;

class SignInSyncTest : public ::testing::Test {
 protected:
  testsupport::FakeBackend server;
  app_test::SecureStorageChannel secrets;
  engine::Tester tester;
  std::string sharedDatabases;

  void SetUp() override {
    app_test::pointAt(server.baseUrl());
    // A database of this test's own: the rows it leaves stay out of the others'.
    sharedDatabases = g_getenv("QH_DATABASE_DIR");
    const std::string own = sharedDatabases + "/sign_in_sync";
    g_mkdir_with_parents(own.c_str(), 0700);
    g_remove((own + "/" + offline::LocalDatabase::kFileName).c_str());
    engine::runUntilComplete(offline::LocalDatabase::closeForTesting());
    g_setenv("QH_DATABASE_DIR", own.c_str(), TRUE);

    server.onJson("POST", "/api/v1/engagement/analytics/track", {{"ok", true}});
    server.on("POST", "/api/v1/farmers/farms", [](const RecordedRequest& r) {
      json farm = r.json();
      farm["id"] = 900;
      return Reply::json(farm);
    });
    for (const char* list : {"/api/v1/farmers/farms", "/api/v1/marketplace/products", "/api/v1/crm/leads",
                             "/api/v1/market-intelligence/price-board"})
      server.onJson("GET", list, {{"items", json::array()}, {"total", 0}});
    engine::runUntilComplete(runStartUp([this](engine::Node app) { tester.mount(std::move(app)); }));
    tester.pump();
  }

  void TearDown() override {
    // Signed out with no page shown: a later pass of this container (the
    // network-return one among them) sends nothing, and the next test starts
    // with nobody owning the local rows.
    tester.mount(engine::SizedBox(0, 0));
    appContainer()->notifier(authProvider).sessionEnded();
    engine::runUntilComplete(offline::LocalDatabase::closeForTesting());
    g_setenv("QH_DATABASE_DIR", sharedDatabases.c_str(), TRUE);
  }
};

TEST_F(SignInSyncTest, SigningInRunsAFullPassThatSendsTheOfflineRowsWithTheNewSession) {
  ASSERT_TRUE(offline::LocalDatabase::isReady());
  // Saved before anybody signed in: the user who signs in adopts it.
  engine::runUntilComplete(offline::FarmLocalRepository().createFarm("Offline farm"));

  engine::runUntilComplete(TokenStorage::saveTokens("a1", 3600, "r1", 30, true));
  appContainer()->notifier(authProvider).setSignedIn(UserModel{.id = 1, .fullName = "Ama", .role = "farmer"});
  auto service = appContainer()->read(offline::syncServiceProvider);
  ASSERT_EQ(service->state(), offline::SyncState::syncing);
  tester.pumpUntil([&] { return service->state() != offline::SyncState::syncing; });
  EXPECT_EQ(service->state(), offline::SyncState::idle);
  // The service's own first pass may follow; it too ends before the checks.
  const auto until = std::chrono::steady_clock::now() + 300ms;
  tester.pumpUntil([&] { return std::chrono::steady_clock::now() >= until; });
  tester.pumpUntil([&] { return service->state() != offline::SyncState::syncing; });

  const auto created = server.requestsTo("POST", "/api/v1/farmers/farms");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].json()["name"], "Offline farm");
  EXPECT_EQ(created[0].headers.get("Authorization"), "Bearer a1");
  // Full, not push only: the pull asked for the farms after the push.
  const auto pulled = server.requestsTo("GET", "/api/v1/farmers/farms");
  ASSERT_FALSE(pulled.empty());
  for (const auto& r : pulled) EXPECT_EQ(r.headers.get("Authorization"), "Bearer a1");
  const auto synced = engine::runUntilComplete(
      offline::LocalDatabase::database()->rawQuery("SELECT sync_status, server_id, owner_user_id FROM farms"));
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_EQ(synced[0], (json{{"sync_status", "synced"}, {"server_id", 900}, {"owner_user_id", 1}}));
}

}  // namespace
}  // namespace hub
