/*
 * Runs the sync log page against a real SQLite file and checks what it shows for an empty log and
 * for one longer than the page lists. The fixture opens a fresh database for each test, and
 * mount() puts the page under a provider scope whose sync service reads that database. A test
 * inserts its rows first and mounts afterwards, so that the page's first load finds them.
 */
#include "features/sync/presentation/pages/sync_logs_page.h"

#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include "core/offline/sync_providers.h"
#include "engine/async/main_loop.h"
#include "engine/testing/tester.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/support/fake_backend.h"

namespace hub::offline {
namespace {

using namespace engine;
using hub::sync::SyncLogsPage;

class SyncLogsPageTest : public ::testing::Test {
 protected:
  std::string path;
  std::shared_ptr<platform::sqlite::Database> db;
  testsupport::FakeBackend server;
  // Members are destroyed in reverse order, so the tester goes before the server and database that
  // the mounted page's service uses.
  Tester tester;

  void SetUp() override {
    const char* tmp = g_getenv("QH_TEST_TMP");
    std::string dir = tmp ? tmp : g_get_tmp_dir();
    g_mkdir_with_parents(dir.c_str(), 0700);
    path = dir + "/sync_logs_page.db";
    // A file left by an interrupted run would make the plain CREATE TABLE below fail.
    g_remove(path.c_str());
    db = runUntilComplete(platform::sqlite::Database::open(path));
    // A stand-in with the log's columns.
    runUntilComplete(
        db->rawExecute("CREATE TABLE sync_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, entity_type TEXT NOT NULL, "
                       "entity_id TEXT NOT NULL, "
                       "action TEXT NOT NULL, status TEXT NOT NULL, error_message TEXT, retry_count INTEGER DEFAULT 0, "
                       "created_at INTEGER NOT NULL, owner_user_id INTEGER)"));
  }
  void TearDown() override {
    runUntilComplete(db->close());
    g_remove(path.c_str());
  }
  void mount() {
    SyncServiceOptions o;
    o.client = std::make_shared<ApiClient>(server.baseUrl());
    o.checker = std::make_shared<platform::connectivity::FakeConnectivityChecker>();
    o.database = [this] { return db; };
    auto service = std::make_shared<SyncService>(std::move(o));
    tester.mount(make<platform::ProviderScope>(make<SyncLogsPage>(),
                                               std::vector{syncServiceProvider.overrideWithValue(service)}));
    // Loading is asynchronous; without this wait, the checks could run while the progress
    // indicator still stands in for the list.
    tester.pumpUntil([&] { return !tester.exists(byKind(PrimitiveKind::Progress)); }, std::chrono::seconds(5));
  }
};

TEST_F(SyncLogsPageTest, AnEmptyLogSaysThereAreNoIssues) {
  mount();
  EXPECT_TRUE(tester.exists(byText("No sync issues")));
}

TEST_F(SyncLogsPageTest, ListsTheTwoHundredNewestWithErrorMessages) {
  platform::sqlite::Batch batch;
  // created_at grows with i, so row 249 is the newest and the newest two hundred are 50 to 249.
  for (int i = 0; i < 250; ++i)
    batch.insert("sync_logs", {{"entity_type", "farms"},
                               {"entity_id", std::to_string(i)},
                               {"action", "sync"},
                               {"status", "error"},
                               {"error_message", "failure " + std::to_string(i)},
                               {"created_at", 1'700'000'000'000 + i}});
  runUntilComplete(db->commitBatch(std::move(batch)));
  mount();
  // Every row has this same title, hence first().
  EXPECT_TRUE(tester.exists(byText("farms · sync").first()));
  EXPECT_TRUE(tester.exists(byTextContaining("\nfailure 249")));
  tester.scrollUntilVisible(byTextContaining("\nfailure 50"), byKind(PrimitiveKind::List), 2000);
  // Row 49 is the first one past the limit; offstage items count too, so being scrolled out of
  // view cannot hide it.
  EXPECT_FALSE(tester.exists(byTextContaining("failure 49").includingOffstage()));
}

}  // namespace
}  // namespace hub::offline
