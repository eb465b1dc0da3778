/*
 * Runs the farm repository against the local store in four situations: no database, a farm created
 * offline, rows with unusual stored values, and a row that cannot be read. Each test starts
 * without a database and calls openLocal() when it needs one. Rows come from the repository itself
 * or, for stored states its create call would not produce, from raw SQL.
 */
#include "features/farms/data/farm_local_repository.h"

#include "core/offline/local_database_unavailable.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using FarmLocalRepositoryTest = LocalStoreTest;

TEST_F(FarmLocalRepositoryTest, WithoutADatabaseReadsAreEmptyAndCreatesFail) {
  FarmLocalRepository repo;
  EXPECT_TRUE(runUntilComplete(repo.getAllLocal()).empty());
  EXPECT_FALSE(runUntilComplete(repo.getByServerId(1)));
  // A try block is used because the message is checked as well as the type; reaching ADD_FAILURE
  // means nothing was thrown.
  try {
    runUntilComplete(repo.createFarm("Hill"));
    ADD_FAILURE() << "created without a database";
  } catch (const LocalDatabaseUnavailable& e) {
    EXPECT_STREQ(e.what(), "Local database not supported on web");
  }
}

TEST_F(FarmLocalRepositoryTest, AFarmCreatedOfflineIsPendingUnderAFreshIdAndReadsBack) {
  openLocal();
  FarmLocalRepository repo;
  auto farm = runUntilComplete(repo.createFarm("Hill", "eggs", "Zomba", -15.38, 35.33, 2.5));
  // 36 characters is the length of a UUID written with its hyphens.
  EXPECT_EQ(farm.id.size(), 36u);
  EXPECT_EQ(farm.syncStatus, SyncStatus::pending);
  EXPECT_EQ(farm.localVersion, 1);
  EXPECT_EQ(farm.createdAt, farm.updatedAt);

  auto api = farm.toApiMap();
  EXPECT_FALSE(api.contains("id"));
  // The API form sends the local id under its own key, so it cannot be taken for a server id.
  EXPECT_EQ(api["local_id"], farm.id);
  EXPECT_EQ(api["status"], "active");
  EXPECT_EQ(api["sync_status"], "pending");
  EXPECT_FALSE(api.contains("farm_type"));
  EXPECT_EQ(api["updated_at"].get<std::string>().back(), 'Z');

  auto all = runUntilComplete(repo.getAllLocal());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].toJson(), farm.toJson());

  // An item that carries an id of its own is stored under a new one.
  LocalFarm copy = farm;
  auto second = runUntilComplete(repo.createLocal(copy));
  EXPECT_NE(second.id, farm.id);
  EXPECT_EQ(runUntilComplete(repo.getAllLocal()).size(), 2u);
}

TEST_F(FarmLocalRepositoryTest, ServerIdLookupAndListingSkipDeletedRowsAndAnEmptyStatusStaysEmpty) {
  openLocal();
  sql("INSERT INTO farms (id, server_id, name, status, sync_status, "
      "created_at, updated_at) VALUES "
      "('a', 5, 'Live', NULL, 'synced', 1, 30), ('b', 6, 'Gone', 'active', "
      "'synced', 1, 40), "
      "('c', 7, 'Newer', 'active', 'SYNCED', 1, 50)");
  sql("UPDATE farms SET deleted_at = 99 WHERE id = 'b'");
  FarmLocalRepository repo;
  auto live = runUntilComplete(repo.getByServerId(5));
  ASSERT_TRUE(live);
  // A NULL status stays empty on the object; "active" is filled in only when the API map is built.
  EXPECT_FALSE(live->status);
  EXPECT_EQ(live->toApiMap()["status"], "active");
  EXPECT_EQ(live->syncStatus, SyncStatus::synced);
  EXPECT_FALSE(runUntilComplete(repo.getByServerId(6)));

  auto all = runUntilComplete(repo.getAllLocal());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, "c");  // most recently updated first
  EXPECT_EQ(all[0].syncStatus,
            SyncStatus::pending);  // stored text in another case
}

TEST_F(FarmLocalRepositoryTest, AnUnreadableRowFailsTheRead) {
  openLocal();
  // SQLite keeps the text 'one' in an INTEGER column because it cannot be converted, so the insert
  // succeeds and the read is what fails.
  sql("INSERT INTO farms (id, name, local_version, created_at, updated_at) "
      "VALUES ('a', 'x', 'one', 1, 2)");
  EXPECT_THROW(runUntilComplete(FarmLocalRepository().getAllLocal()), std::runtime_error);
}

}  // namespace
}  // namespace hub::offline::testing
