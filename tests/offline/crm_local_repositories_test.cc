/*
 * Runs the CRM lead and activity repositories first with no database open and then, after
 * openLocal, with one. Leads are followed from offline creation through markSynced and later
 * edits, and a server pull is checked row by row for what it overwrites, marks as a conflict or
 * leaves alone. Repository calls return tasks that runUntilComplete drives to their end, so a
 * thrown error surfaces at that call. The sql helper reads and plants column values directly,
 * which is how states such as error and conflict are reached.
 */
#include "core/offline/local_database_unavailable.h"
#include "features/crm/data/crm_activity_local_repository.h"
#include "features/crm/data/crm_lead_local_repository.h"
#include "local_store_fixture.h"
#include "platform/intl/date_time.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;

using CrmRepositoriesTest = LocalStoreTest;

// Refers to the accessor function itself, so the repository is fetched at each leads() call and
// nothing runs during static initialisation.
const auto& leads = crmLeadLocalRepository;

TEST_F(CrmRepositoriesTest, WithoutADatabaseWritesFailAndReadsAreEmpty) {
  try {
    runUntilComplete(leads().createLocal({{"name", "Ama"}}));
    // Reached when createLocal did not throw; without it the test would pass silently in that
    // case.
    ADD_FAILURE();
  } catch (const LocalDatabaseUnavailable& e) {
    EXPECT_STREQ(e.what(), "Offline CRM not available on web");
  }
  EXPECT_THROW(runUntilComplete(leads().updateLocal(1, {})), LocalDatabaseUnavailable);
  EXPECT_THROW(runUntilComplete(crmActivityLocalRepository().createLocal({{"summary", "x"}})),
               LocalDatabaseUnavailable);
  EXPECT_TRUE(runUntilComplete(leads().listLeads()).empty());
  EXPECT_EQ(runUntilComplete(leads().countConflicts()), 0);
  EXPECT_FALSE(runUntilComplete(leads().getById("x")));
  // A pull without a database has to return quietly; an exception here would fail the test.
  runUntilComplete(leads().upsertFromServer({{"id", 1}, {"name", "A"}}));
}

TEST_F(CrmRepositoriesTest, ALeadCreatedOfflineIsFoundByItsLocalIdAndLaterByItsServerId) {
  openLocal();
  auto lead = runUntilComplete(leads().createLocal({{"name", "Ama"}, {"company_name", "Kuku Ltd"}}));
  EXPECT_EQ(lead["stage"], "new");
  EXPECT_EQ(lead["priority"], "normal");
  // Until the server has numbered the lead, id repeats the local id, so callers have one key to
  // use from the start.
  EXPECT_EQ(lead["id"], lead["local_id"]);
  EXPECT_EQ(lead["sync_status"], "pending");
  EXPECT_EQ(lead["company_name"], "Kuku Ltd");

  const std::string localId = lead["local_id"];
  EXPECT_TRUE(runUntilComplete(leads().getById(localId)));
  // Text that is neither a known local id nor a number yields no lead instead of an error.
  EXPECT_FALSE(runUntilComplete(leads().getById("not-a-number")));
  ASSERT_EQ(runUntilComplete(leads().pendingLeads()).size(), 1u);

  runUntilComplete(leads().markSynced(localId, 77, {{"id", 77}, {"name", "Ama"}, {"stage", "won"}}));
  auto byNumber = runUntilComplete(leads().getById(77));
  // Digit text is matched against the server id too, so "77" and 77 must give the same lead.
  auto byDigits = runUntilComplete(leads().getById("77"));
  ASSERT_TRUE(byNumber);
  EXPECT_EQ(byNumber, byDigits);
  EXPECT_EQ((*byNumber)["id"], 77);
  EXPECT_EQ((*byNumber)["sync_status"], "synced");
  EXPECT_EQ((*byNumber)["stage"], "won");  // the stored payload wins
  EXPECT_EQ(runUntilComplete(leads().serverIdForLocal(localId)), 77);
  EXPECT_TRUE(runUntilComplete(leads().pendingLeads()).empty());
}

TEST_F(CrmRepositoriesTest, UpdatesMoveTheStateAndNeverStoreTheMapsOwnKeys) {
  openLocal();
  auto lead = runUntilComplete(leads().createLocal({{"name", "Ama"}}));
  const std::string localId = lead["local_id"];
  // Settling the lead first gives the update below a synced row to start from, reachable by server
  // id 5.
  runUntilComplete(leads().markSynced(localId, 5, {{"id", 5}, {"name", "Ama"}}));

  auto changed = runUntilComplete(leads().updateLocal(5, {{"stage", "contacted"}, {"notes", "called"}}));
  EXPECT_EQ(changed["sync_status"], "modified");
  EXPECT_EQ(changed["stage"], "contacted");
  EXPECT_EQ(changed["id"], 5);
  // The returned map carries id, local_id and sync_status, but a copy of them inside the stored
  // payload could go stale once the row changes, so the raw column is checked.
  auto payload = json::parse(sql("SELECT payload_json FROM crm_leads").at(0)["payload_json"].get<std::string>());
  EXPECT_FALSE(payload.contains("id"));
  EXPECT_FALSE(payload.contains("local_id"));
  EXPECT_FALSE(payload.contains("sync_status"));
  EXPECT_EQ(payload["notes"], "called");

  // A lead in error stays in error; its version still goes up.
  sql("UPDATE crm_leads SET sync_status = 'error'");
  auto inError = runUntilComplete(leads().updateLocal(5, {{"priority", "high"}}));
  EXPECT_EQ(inError["sync_status"], "error");
  // Two updates have run since creation, and the one made in the error state counts as well.
  EXPECT_EQ(sql("SELECT local_version FROM crm_leads").at(0)["local_version"], 3);

  try {
    // No row has server id 999, and the update throws instead of creating a lead.
    runUntilComplete(leads().updateLocal(999, {}));
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Lead not found locally");
  }
}

TEST_F(CrmRepositoriesTest, TheLeadPullMergesByStateAndTime) {
  openLocal();
  // Gives milliseconds for an hour of 1 May 2024 in UTC, to be set against the server's 10:00Z:
  // at(8) is older, at(12) newer.
  auto at = [](int hour) { return platform::DateTime::utc(2024, 5, 1, hour).millisecondsSinceEpoch(); };
  // One row per state and age that the merge has to tell apart. Server id 5 is left out so that
  // its pull below has to insert.
  sql("INSERT INTO crm_leads (id, server_id, name, sync_status, created_at, updated_at) VALUES "
      "('old-mod', 1, 'A', 'modified', 0, ?), ('new-mod', 2, 'B', 'modified', 0, ?), "
      "('old-pend', 3, 'C', 'pending', 0, ?), ('conf', 4, 'D', 'conflict', 0, ?), ('err', 6, 'E', 'error', 0, ?)",
      {at(8), at(12), at(8), at(8), at(8)});
  // The time is passed as json so that a null can stand for a server record without one.
  auto server = [](int id, json updatedAt) {
    return json{{"id", id}, {"name", "Server"}, {"stage", "won"}, {"updated_at", std::move(updatedAt)}};
  };
  for (int id : {1, 2, 3, 4, 6}) runUntilComplete(leads().upsertFromServer(server(id, "2024-05-01T10:00:00Z")));
  runUntilComplete(leads().upsertFromServer(server(5, nullptr)));

  auto row = [&](const char* id) { return sql("SELECT * FROM crm_leads WHERE id = ?", {id}).at(0); };
  // Changed locally at 8 and on the server at 10, so both sides moved: the row becomes a conflict,
  // the server record goes to conflict_data and the local name stays.
  EXPECT_EQ(row("old-mod")["sync_status"], "conflict");
  EXPECT_EQ(json::parse(row("old-mod")["conflict_data"].get<std::string>()), server(1, "2024-05-01T10:00:00Z"));
  EXPECT_EQ(row("old-mod")["name"], "A");
  // The local change at 12 is later than the server's 10, so it stands and still waits to be sent.
  EXPECT_EQ(row("new-mod")["sync_status"], "modified");
  // A pending row is left alone even though its time, 8, is older than the server's.
  EXPECT_EQ(row("old-pend")["sync_status"], "pending");
  // A lead in conflict keeps its local side; only the server's side is renewed.
  EXPECT_EQ(row("conf")["sync_status"], "conflict");
  EXPECT_EQ(row("conf")["name"], "D");
  EXPECT_EQ(json::parse(row("conf")["conflict_data"].get<std::string>()), server(4, "2024-05-01T10:00:00Z"));
  EXPECT_EQ(row("err")["sync_status"], "error");
  EXPECT_EQ(row("err")["name"], "E");
  // These are old-mod, which has just turned, and conf, which was planted as one.
  EXPECT_EQ(runUntilComplete(leads().countConflicts()), 2);
  EXPECT_EQ(runUntilComplete(leads().firstConflictLocalId()), "old-mod");
  auto inserted = runUntilComplete(leads().getById(5));
  ASSERT_TRUE(inserted);
  // A lead that came from the server gets a local id of its own, 36 characters long like a UUID in
  // text form.
  EXPECT_EQ((*inserted)["local_id"].get<std::string>().size(), 36u);

  // Without a server time a locally changed lead is never overwritten.
  runUntilComplete(leads().upsertFromServer(server(2, nullptr)));
  EXPECT_EQ(row("new-mod")["sync_status"], "modified");
  EXPECT_EQ(row("new-mod")["name"], "B");
}

TEST_F(CrmRepositoriesTest, ActivitiesArePendingUntilMarkedSynced) {
  openLocal();
  auto& activities = crmActivityLocalRepository();
  // The table holds no lead with this id, so the link is stored as given.
  auto activity = runUntilComplete(activities.createLocal({{"summary", "Called"}}, "lead-local", std::nullopt));
  EXPECT_EQ(activity["sync_status"], "pending");
  EXPECT_EQ(activity["summary"], "Called");
  const std::string id = activity["id"];
  auto pending = runUntilComplete(activities.pendingActivities());
  ASSERT_EQ(pending.size(), 1u);
  // No type was passed, so the stored row falls back to note.
  EXPECT_EQ(pending[0]["activity_type"], "note");
  EXPECT_EQ(pending[0]["lead_local_id"], "lead-local");
  runUntilComplete(activities.markSynced(id, 40));
  EXPECT_TRUE(runUntilComplete(activities.pendingActivities()).empty());
  EXPECT_EQ(sql("SELECT server_id FROM crm_activities").at(0)["server_id"], 40);

  // With no summary the insert is refused by the database, and that error reaches the caller
  // unchanged.
  EXPECT_THROW(runUntilComplete(activities.createLocal({{"activity_type", "call"}})), platform::sqlite::SqliteError);
}

}  // namespace
}  // namespace hub::offline::testing
