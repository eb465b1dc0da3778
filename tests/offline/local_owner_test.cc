#include "core/offline/local_owner.h"

#include "core/offline/conflict_resolution.h"
#include "core/offline/sync_bookkeeping.h"
#include "core/offline/sync_service.h"
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"
#include "features/farms/data/farm_local_repository.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using LocalOwnerTest = LocalStoreTest;

TEST_F(LocalOwnerTest, AnotherAccountsRowsAreNeitherShownNorPushed) {
  openLocal();
  FarmLocalRepository farms;
  const auto& outbox = dailyFarmLogOutboxRepository();
  runUntilComplete(LocalOwner::signIn(1));
  auto mine = runUntilComplete(farms.createFarm("Alice's farm"));
  auto myLog = runUntilComplete(outbox.create(3, std::nullopt, platform::DateTime::now(), {{"a", 1}}));
  sql("UPDATE farms SET server_id = 5");

  LocalOwner::signOut();
  EXPECT_TRUE(runUntilComplete(farms.getAllLocal()).empty());
  runUntilComplete(LocalOwner::signIn(2));
  EXPECT_TRUE(runUntilComplete(farms.getAllLocal()).empty());
  EXPECT_FALSE(runUntilComplete(farms.getByServerId(5)));
  EXPECT_TRUE(runUntilComplete(outbox.pendingRows()).empty());
  EXPECT_FALSE(runUntilComplete(outbox.getByLocalId(myLog.localId)));
  // Editing by another account's local id never touches that account's row.
  auto theirs = runUntilComplete(outbox.update(3, std::nullopt, myLog.localId, platform::DateTime::now(), {}));
  EXPECT_NE(theirs.localId, myLog.localId);

  runUntilComplete(LocalOwner::signIn(1));
  auto back = runUntilComplete(farms.getAllLocal());
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].id, mine.id);
  auto pending = runUntilComplete(outbox.pendingRows());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]["id"], myLog.localId);
}

TEST_F(LocalOwnerTest, RowsFromBeforeOwnersExistedGoToTheFirstUserWhoSignsIn) {
  // A file whose rows were written before they carried an owner.
  openLocal();
  sql("INSERT INTO farms (id, name, created_at, updated_at) VALUES ('old', 'Old farm', 1, 2)");
  runUntilComplete(LocalDatabase::closeForTesting());
  auto raw = runUntilComplete(platform::sqlite::Database::open(databasePath()));
  runUntilComplete(raw->rawExecute("DROP INDEX idx_farms_without_owner"));
  runUntilComplete(raw->rawExecute("ALTER TABLE farms DROP COLUMN owner_user_id"));
  runUntilComplete(raw->close());
  raw.reset();

  openLocal();
  EXPECT_EQ(sql("SELECT owner_user_id FROM farms").at(0)["owner_user_id"], nullptr);
  runUntilComplete(LocalOwner::signIn(7));
  EXPECT_EQ(runUntilComplete(FarmLocalRepository().getAllLocal()).size(), 1u);
  runUntilComplete(LocalOwner::signIn(8));
  EXPECT_TRUE(runUntilComplete(FarmLocalRepository().getAllLocal()).empty());
}

// Adoption runs at every sign-in: with 50,000 kept daily logs a scan of each
// table was most of a start's database time. Each owned table's update looks
// up its owner-less rows instead, also in a file that had no index of them.
TEST_F(LocalOwnerTest, AdoptionLooksUpTheOwnerlessRowsOfEachTableInsteadOfScanningIt) {
  openLocal();
  sql("DROP INDEX idx_farms_without_owner");
  runUntilComplete(LocalDatabase::closeForTesting());
  openLocal();
  for (const auto& table : LocalOwner::ownedTables()) {
    SCOPED_TRACE(table);
    const auto plan = sql("EXPLAIN QUERY PLAN UPDATE " + table + " SET owner_user_id = 1 WHERE owner_user_id IS NULL");
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0]["detail"], "SEARCH " + table + " USING INDEX idx_" + table + "_without_owner (owner_user_id=?)");
  }
}

// One device, two accounts: the conflict list, the conflict row, both ways
// of settling it and the failure log show and touch only the signed-in
// account's rows, so the next account neither sees the last one's row names
// nor throws away its unsynced edit with "Use Server".
TEST_F(LocalOwnerTest, ConflictsAndSyncFailuresStayWithTheirAccount) {
  auto db = openLocal();
  runUntilComplete(LocalOwner::signIn(1));
  const std::string farm = runUntilComplete(FarmLocalRepository().createFarm("Alice's farm")).id;
  sql("UPDATE farms SET server_id = 5, sync_status = 'conflict', conflict_data = ? WHERE id = ?",
      {nlohmann::json{{"id", 5}, {"name", "Server name"}}.dump(), farm});
  runUntilComplete(SyncBookkeeping(db).logSyncError("farms", farm, "sync", "Alice's failure"));
  SyncServiceOptions options;
  options.database = [db] { return db; };
  SyncService service(std::move(options));
  ASSERT_EQ(runUntilComplete(listConflicts(db)).size(), 1u);
  ASSERT_EQ(runUntilComplete(service.recentSyncLogs(200)).size(), 1u);

  runUntilComplete(LocalOwner::signIn(2));
  EXPECT_TRUE(runUntilComplete(listConflicts(db)).empty());
  EXPECT_FALSE(runUntilComplete(loadConflictRow(db, "farms", farm)));
  EXPECT_TRUE(runUntilComplete(service.recentSyncLogs(200)).empty());
  const auto server = serverVersionOf(sql("SELECT conflict_data FROM farms")[0]["conflict_data"]);
  EXPECT_THROW(runUntilComplete(useServerVersion(db, "farms", farm, server)), std::invalid_argument);
  EXPECT_THROW(runUntilComplete(keepLocalVersion(db, "farms", farm)), std::invalid_argument);
  auto untouched = sql("SELECT name, sync_status FROM farms WHERE id = ?", {farm});
  EXPECT_EQ(untouched[0]["name"], "Alice's farm");
  EXPECT_EQ(untouched[0]["sync_status"], "conflict");

  runUntilComplete(LocalOwner::signIn(1));
  auto mine = runUntilComplete(listConflicts(db));
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].title, "Alice's farm");
  runUntilComplete(keepLocalVersion(db, "farms", farm));
  EXPECT_EQ(sql("SELECT sync_status FROM farms WHERE id = ?", {farm})[0]["sync_status"], "modified");
  auto logs = runUntilComplete(service.recentSyncLogs(200));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].errorMessage, "Alice's failure");
}

TEST_F(LocalOwnerTest, TheConditionJoinsAnExistingWhereClause) {
  std::string where = "a = ? OR b = ?";
  platform::sqlite::Args args{1, 2};
  LocalOwner::restrict(where, args);
  EXPECT_EQ(where, "(a = ? OR b = ?) AND owner_user_id IS NULL");
  EXPECT_EQ(args.size(), 2u);
  runUntilComplete(LocalOwner::signIn(4));
  std::string empty;
  platform::sqlite::Args none;
  LocalOwner::restrict(empty, none);
  EXPECT_EQ(empty, "owner_user_id = ?");
  EXPECT_EQ(none, (platform::sqlite::Args{4}));
}

}  // namespace
}  // namespace hub::offline::testing
