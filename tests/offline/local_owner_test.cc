#include "core/offline/local_owner.h"

#include "core/offline/daily_farm_log_outbox_repository.h"
#include "core/offline/farm_local_repository.h"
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
