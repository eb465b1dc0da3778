/*
 * Drives the conflict page as a user would, with a mounted widget tree over the local database.
 * Each test puts a farm into conflict, shows the page, taps a choice and then reads the row with
 * SQL, because the message on screen alone does not prove the write. The page loads and writes
 * asynchronously, so every tap is followed by pumping until the expected text appears.
 */
#include "features/sync/presentation/pages/conflict_resolution_page.h"

#include <gtest/gtest.h>

#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "engine/testing/tester.h"
#include "features/farms/data/farm_local_repository.h"
#include "features/sync/data/conflict_service.h"
#include "platform/state/ui/provider_scope.h"
#include "tests/offline/local_store_fixture.h"

namespace hub::offline {
namespace {

using namespace engine;
using hub::sync::ConflictResolutionPage;
using nlohmann::json;

class ConflictPage : public testing::LocalStoreTest {
 protected:
  std::unique_ptr<Tester> tester;

  void SetUp() override {
    LocalStoreTest::SetUp();
    openLocal();
    tester = std::make_unique<Tester>();
  }
  // The tester, and the page mounted in it, goes before the fixture tears down the store the page
  // reads from.
  void TearDown() override {
    tester.reset();
    LocalStoreTest::TearDown();
  }
  // The farm is made through the repository, then SQL puts it in conflict. The server copy differs
  // in name and has a null description, which the page must be able to show.
  std::string conflictingFarm() {
    LocalFarm farm;
    farm.name = "Local name";
    farm.serverId = 40;
    auto made = runUntilComplete(FarmLocalRepository().createLocal(farm));
    sql("UPDATE farms SET sync_status = 'conflict', conflict_data = ? WHERE id = ?",
        {R"({"id":40,"name":"Server name","version":3,"description":null})", made.id});
    return made.id;
  }
  void show(std::string type, std::string id) {
    tester->mount(make<platform::ProviderScope>(make<ConflictResolutionPage>(std::move(type), std::move(id))));
    // Without this wait the checks could run against the progress indicator, and an EXPECT_FALSE
    // would pass before anything had loaded.
    tester->pumpUntil([&] { return !tester->exists(byKind(PrimitiveKind::Progress)); });
  }
};

TEST_F(ConflictPage, UnknownRowsAndTablesAreNotFound) {
  show("farms", "no-such-id");
  EXPECT_TRUE(tester->exists(byText("Conflict data not found")));
  // This table does exist in SQLite, so the refusal has to come from its name, not from a failed
  // query.
  show("sqlite_master", "x");
  EXPECT_TRUE(tester->exists(byText("Conflict data not found")));
}

TEST_F(ConflictPage, WithoutAnIdItListsTheConflictingRows) {
  const std::string id = conflictingFarm();
  // An empty id asks for the list; tapping a row there opens the comparison.
  show("farms", "");
  ASSERT_TRUE(tester->exists(byText("Local name")));
  tester->tap(byText("Local name"));
  tester->pumpUntil([&] { return tester->exists(byText("Server Version")); });
  EXPECT_TRUE(tester->exists(byText("Server name")));
  EXPECT_TRUE(tester->exists(byText("N/A")));  // the server's null description
}

TEST_F(ConflictPage, UseServerTakesTheServerVersion) {
  const std::string id = conflictingFarm();
  show("farms", id);
  tester->tap(byText("Use Server"));
  tester->pumpUntil([&] { return tester->exists(byText("Using server version.")); });
  auto row = sql("SELECT name, sync_status, server_id FROM farms WHERE id = ?", {id})[0];
  EXPECT_EQ(row["name"], "Server name");
  EXPECT_EQ(row["sync_status"], "synced");
  EXPECT_EQ(row["server_id"], 40);
}

TEST_F(ConflictPage, KeepLocalKeepsTheLocalValuesForThePush) {
  const std::string id = conflictingFarm();
  show("farms", id);
  tester->tap(byText("Keep Local"));
  tester->pumpUntil([&] { return tester->exists(byText("Using local version. Will sync when online.")); });
  auto row = sql("SELECT name, sync_status, conflict_data FROM farms WHERE id = ?", {id})[0];
  EXPECT_EQ(row["name"], "Local name");
  // The row is "modified" rather than "synced", so the local values still have to go up, and the
  // stored server copy is dropped.
  EXPECT_EQ(row["sync_status"], "modified");
  EXPECT_TRUE(row["conflict_data"].is_null());
}

// One device, two accounts: the next account's page neither lists nor opens
// the row of the one before, and its "Use Server" leaves that row's edit alone.
TEST_F(ConflictPage, AnotherAccountsConflictIsNeitherShownNorSettled) {
  runUntilComplete(LocalOwner::signIn(7));
  // Created while account 7 is signed in, so the row stays with that account after the switch to
  // 8.
  const std::string id = conflictingFarm();
  runUntilComplete(LocalOwner::signIn(8));
  show("farms", "");
  EXPECT_FALSE(tester->exists(byText("Local name")));
  EXPECT_TRUE(tester->exists(byText("Conflict data not found")));
  show("farms", id);
  EXPECT_TRUE(tester->exists(byText("Conflict data not found")));
  EXPECT_FALSE(tester->exists(byText("Use Server")));
  // Goes past the page straight to the service: hiding the buttons is not enough, the writes
  // themselves must refuse another account's row.
  auto service = std::make_shared<sync::ConflictService>([] { return LocalDatabase::database(); });
  EXPECT_ANY_THROW(runUntilComplete(service->useServer("farms", id, json{{"name", "Server name"}})));
  EXPECT_ANY_THROW(runUntilComplete(service->keepLocal("farms", id)));
  auto row = sql("SELECT name, sync_status FROM farms WHERE id = ?", {id})[0];
  EXPECT_EQ(row["name"], "Local name");
  EXPECT_EQ(row["sync_status"], "conflict");
}

// A write the file refuses leaves the row in conflict and the page open
// with both versions, saying why.
TEST_F(ConflictPage, AFailedWriteSaysSoAndKeepsThePage) {
  const std::string id = conflictingFarm();
  show("farms", id);
  // Must come after conflictingFarm(), which itself updates the row. From here on every update of
  // farms aborts with this message.
  sql("CREATE TRIGGER refuse BEFORE UPDATE ON farms BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
  tester->tap(byText("Keep Local"));
  tester->pumpUntil([&] { return tester->exists(byTextContaining("the disk is full")); });
  EXPECT_TRUE(tester->exists(byTextContaining("Error resolving conflict: ")));
  EXPECT_TRUE(tester->exists(byText("Server Version")));
  EXPECT_TRUE(tester->exists(byText("Keep Local")));
  EXPECT_EQ(sql("SELECT sync_status FROM farms WHERE id = ?", {id})[0]["sync_status"], "conflict");
}

}  // namespace
}  // namespace hub::offline
