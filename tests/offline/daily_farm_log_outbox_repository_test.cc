/*
 * Follows daily farm logs written on the device through the outbox until the server has them. A
 * row starts as pending, becomes synced when the push is answered, turns to modified when edited
 * afterwards, and leaves the pending list while in error until the next edit. The tests move rows
 * with the repository's own calls and use sql to plant states or times those calls would not
 * produce. One test overlaps an edit with a push to show that the server id survives. Writes need
 * openLocal first; without it they throw, while reads come back empty.
 */
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"

#include "core/offline/local_database_unavailable.h"
#include "core/offline/row_push.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;
using platform::DateTime;

using DailyFarmLogOutboxTest = LocalStoreTest;

// Shared sample content; edits below pass other objects to show that an update replaces the
// payload whole.
const json kPayload = {{"eggs_collected", 30}, {"notes", "ok"}};

TEST_F(DailyFarmLogOutboxTest, WithoutADatabaseWritesFailAndReadsAreEmpty) {
  const auto& repo = dailyFarmLogOutboxRepository();
  EXPECT_THROW(runUntilComplete(repo.create(3, std::nullopt, DateTime::now(), kPayload)), LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(repo.update(3, std::nullopt, "x", DateTime::now(), kPayload)),
               LocalDatabaseUnavailable);
  EXPECT_FALSE(runUntilComplete(repo.getByLocalId("x")));
  EXPECT_TRUE(runUntilComplete(repo.pendingRows()).empty());
  // Marking an error without a database is quietly skipped, unlike create and update.
  runUntilComplete(repo.markError("x"));
}

TEST_F(DailyFarmLogOutboxTest, RowsMoveThroughTheirStates) {
  openLocal();
  const auto& repo = dailyFarmLogOutboxRepository();
  // The time 22:30 is dropped: the row is stored under local midnight of 1 May.
  auto created = runUntilComplete(repo.create(3, 8, DateTime::local(2024, 5, 1, 22, 30), kPayload));
  EXPECT_EQ(created.syncStatus, SyncStatus::pending);
  EXPECT_EQ(created.logDate, DateTime::local(2024, 5, 1));
  EXPECT_EQ(created.payload, kPayload);
  EXPECT_FALSE(created.serverId);

  // Editing a pending row keeps it pending and raises its version.
  auto edited = runUntilComplete(repo.update(3, 8, created.localId, DateTime::local(2024, 5, 2), {{"a", 1}}));
  EXPECT_EQ(edited.localId, created.localId);
  EXPECT_EQ(edited.syncStatus, SyncStatus::pending);
  // Creation counts as version 1 and the edit raises it to 2.
  EXPECT_EQ(sql("SELECT local_version FROM daily_farm_log_outbox").at(0)["local_version"], 2);

  auto pending = runUntilComplete(repo.pendingRows());
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0]["farm_server_id"], 3);

  const json answer = {{"id", 501}, {"eggs_collected", 31}};
  // The server's answer takes the place of the local payload, so later reads show 31 eggs and the
  // server's id.
  runUntilComplete(repo.markSynced(created.localId, 501, answer));
  auto synced = runUntilComplete(repo.getByServerId(501));
  ASSERT_TRUE(synced);
  EXPECT_EQ(synced->syncStatus, SyncStatus::synced);
  EXPECT_EQ(synced->payload, answer);
  EXPECT_TRUE(runUntilComplete(repo.pendingRows()).empty());

  // A synced row edited again is modified; without a server id it keeps its
  // own.
  auto modified = runUntilComplete(repo.update(3, 8, created.localId, DateTime::local(2024, 5, 2), kPayload));
  EXPECT_EQ(modified.syncStatus, SyncStatus::modified);
  EXPECT_EQ(modified.serverId, 501);
  // Only the edit raised the version from 2; markSynced in between left it alone.
  EXPECT_EQ(sql("SELECT local_version FROM daily_farm_log_outbox").at(0)["local_version"], 3);

  // An error changes only the state; an edit after it is a new change that
  // the push takes at once.
  auto before = sql("SELECT updated_at FROM daily_farm_log_outbox").at(0)["updated_at"];
  runUntilComplete(repo.markError(created.localId));
  // Comparing the whole result row shows that updated_at did not move when the state changed to
  // error.
  EXPECT_EQ(sql("SELECT sync_status, updated_at FROM daily_farm_log_outbox").at(0),
            (json{{"sync_status", "error"}, {"updated_at", before}}));
  EXPECT_TRUE(runUntilComplete(repo.pendingRows()).empty());
  // A server id given with the edit replaces the stored one, here 777 for 501.
  auto editedAfterError =
      runUntilComplete(repo.update(3, 8, created.localId, DateTime::local(2024, 5, 2), kPayload, 777));
  EXPECT_EQ(editedAfterError.syncStatus, SyncStatus::modified);
  EXPECT_EQ(editedAfterError.serverId, 777);
  EXPECT_EQ(runUntilComplete(repo.pendingRows()).size(), 1u);
}

// The push settles a row while an edit of it is on its way to the file (the
// worker runs the edit's statements and the push's in the order asked). The
// edit keeps the server id the push wrote and becomes an update, so the next
// pass sends it instead of looking the day up and taking the server's copy.
TEST_F(DailyFarmLogOutboxTest, AnEditKeepsTheServerIdThePushWroteMeanwhile) {
  auto db = openLocal();
  const auto& repo = dailyFarmLogOutboxRepository();
  const auto created = runUntilComplete(repo.create(3, std::nullopt, DateTime::local(2026, 12, 1), kPayload));
  // Puts the row in the state of one that a push has already taken, so the edit below meets it
  // halfway through.
  sql("UPDATE daily_farm_log_outbox SET sync_status = 'syncing'");
  // The row is read after that change, while status holds pending, the state it had before being
  // taken.
  TakenRow taken{.row = sql("SELECT * FROM daily_farm_log_outbox")[0], .status = "pending"};
  SyncPass pass;
  pass.db = db;
  RowPush push(pass, "daily_farm_log_outbox");

  // Both tasks are made before either is awaited. The edit is therefore asked for while the row
  // has no server id, and awaiting it here would finish it before the push answers, leaving no
  // overlap to test.
  auto editing = repo.update(3, std::nullopt, created.localId, DateTime::local(2026, 12, 1), {{"eggs_collected", 31}});
  auto settling =
      push.settleAccepted(taken, {{"server_id", 501}}, {{"payload_json", R"({"id":501,"eggs_collected":30})"}});
  runUntilComplete(std::move(settling));
  const auto edited = runUntilComplete(std::move(editing));
  EXPECT_EQ(edited.serverId, 501);
  EXPECT_EQ(edited.syncStatus, SyncStatus::modified);
  // The edit's content stays: neither the server's 30 eggs nor the old notes come back.
  EXPECT_EQ(edited.payload, (json{{"eggs_collected", 31}}));
}

TEST_F(DailyFarmLogOutboxTest, ManyRowsAreCreatedTogetherForTheSignedInUser) {
  const auto& repo = dailyFarmLogOutboxRepository();
  // Even an empty list fails without a database, so the check does not depend on there being rows
  // to write.
  EXPECT_THROW(runUntilComplete(repo.createMany({})), LocalDatabaseUnavailable);
  openLocal();
  // Signing in has to come before createMany, because the rows take user 5 as their owner when
  // they are written.
  runUntilComplete(LocalOwner::signIn(5));
  std::vector<DailyFarmLogOutboxDraft> drafts;
  // The second draft alone has a group, so a value put on the wrong row would show.
  for (int day = 1; day <= 3; ++day)
    drafts.push_back({3,
                      day == 2 ? std::optional<std::int64_t>(9) : std::nullopt,
                      DateTime::local(2026, 12, day),
                      {{"eggs_collected", day}}});
  auto made = runUntilComplete(repo.createMany(drafts));
  ASSERT_EQ(made.size(), 3u);
  // Results come back in the order of the drafts: made[1] is day 2, the one with group 9.
  EXPECT_EQ(sql("SELECT group_id FROM daily_farm_log_outbox WHERE id = ?", {made[1].localId})[0]["group_id"], 9);
  auto pending = runUntilComplete(repo.pendingRows());
  ASSERT_EQ(pending.size(), 3u);
  for (const auto& entry : made) {
    auto stored = runUntilComplete(repo.getByLocalId(entry.localId));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->payload, entry.payload);
  }
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM daily_farm_log_outbox WHERE owner_user_id = 5")[0]["n"], 3);
}

TEST_F(DailyFarmLogOutboxTest, UpdatingAnUnknownIdCreatesAFreshRow) {
  openLocal();
  // The row is created under a new local id, and the server id 12 passed with the update is not
  // taken over, so the push treats it as a new log.
  auto entry = runUntilComplete(
      dailyFarmLogOutboxRepository().update(3, std::nullopt, "no-such-id", DateTime::now(), kPayload, 12));
  EXPECT_NE(entry.localId, "no-such-id");
  EXPECT_EQ(entry.syncStatus, SyncStatus::pending);
  EXPECT_FALSE(entry.serverId);
}

TEST_F(DailyFarmLogOutboxTest, PendingRowsComeOldestFirstAndDeletedRowsOnlyByLocalId) {
  openLocal();
  const auto& repo = dailyFarmLogOutboxRepository();
  auto first = runUntilComplete(repo.create(3, std::nullopt, DateTime::now(), kPayload));
  auto second = runUntilComplete(repo.create(3, std::nullopt, DateTime::now(), kPayload));
  auto third = runUntilComplete(repo.create(3, std::nullopt, DateTime::now(), kPayload));
  // The first row keeps its current time, far above 10, so the second now counts as the oldest.
  sql("UPDATE daily_farm_log_outbox SET updated_at = 10 WHERE id = ?", {second.localId});
  // At time 20 this row would sort between the other two if its deletion mark did not keep it out.
  sql("UPDATE daily_farm_log_outbox SET updated_at = 20, server_id = 9, "
      "deleted_at = 30 WHERE id = ?",
      {third.localId});
  auto pending = runUntilComplete(repo.pendingRows());
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0]["id"], second.localId);
  EXPECT_EQ(pending[1]["id"], first.localId);
  // A deleted row can still be reached by its local id, but a lookup by server id 9 no longer
  // finds it.
  EXPECT_TRUE(runUntilComplete(repo.getByLocalId(third.localId)));
  EXPECT_FALSE(runUntilComplete(repo.getByServerId(9)));
}

TEST_F(DailyFarmLogOutboxTest, AStoredPayloadThatIsNoObjectReadsEmptyAndAMissingColumnFails) {
  openLocal();
  // Row a has a payload that cannot be parsed, and row b has text where the farm's number belongs.
  sql("INSERT INTO daily_farm_log_outbox (id, farm_server_id, log_date, "
      "payload_json, created_at, updated_at) "
      "VALUES ('a', 3, 0, 'not json', 1, 1), ('b', 'three', 0, '{}', 1, 1)");
  auto a = runUntilComplete(dailyFarmLogOutboxRepository().getByLocalId("a"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->payload, json::object());
  // Unlike a broken payload, a farm id that is no number has no harmless default, so reading the
  // row throws.
  EXPECT_THROW(runUntilComplete(dailyFarmLogOutboxRepository().getByLocalId("b")), std::runtime_error);
}

}  // namespace
}  // namespace hub::offline::testing
