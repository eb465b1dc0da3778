/*
 * Merges one page of server farm records into a table seeded with one row per situation, then
 * checks what became of each row. The merge runs in a SyncPass on the fixture's database with
 * account 1 signed in, and ends in an exception at a record that cannot be stored. Results are
 * read with plain SQL instead of a repository, so another account's row can be checked too.
 */
#include "core/offline/sync_pull.h"

#include "core/offline/local_owner.h"
#include "core/offline/sync_pass.h"
#include "local_store_fixture.h"
#include "platform/sqlite/sqlite_error.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;
using PullMerge = LocalStoreTest;

// The two arguments are written last and so win over an "id" or "updated_at" already in fields.
json farm(int id, std::int64_t updatedAt, json fields = json::object()) {
  fields["id"] = id;
  fields["updated_at"] = updatedAt;
  return fields;
}

// One page meets every case of the rule; a record that cannot be stored ends
// the page there, keeping what came before it.
TEST_F(PullMerge, OnePageMeetsEveryCaseOfTheRule) {
  auto db = openLocal();
  runUntilComplete(LocalOwner::signIn(1));
  // Server ids 11 to 16 tie these rows to the page, and updated_at decides against the record's
  // time. The conflict data 'stale' is not valid JSON, so parsing it further down succeeds only if
  // the merge replaced it.
  sql("INSERT INTO farms (id, server_id, sync_status, server_version, created_at, updated_at, owner_user_id, name, "
      "conflict_data) VALUES "
      "('older', 11, 'synced', 3, 1, 100, 1, 'Old', NULL), ('same', 12, 'synced', 3, 1, 500, 1, 'Same', NULL), "
      "('newer', 13, 'pending', 3, 1, 900, 1, 'Mine', NULL), ('edited', 14, 'modified', 3, 1, 100, 1, 'Mine too', "
      "NULL), "
      "('conflicted', 15, 'conflict', 3, 1, 100, 1, 'Kept', 'stale'), ('theirs', 16, 'synced', 3, 1, 100, 2, 'Theirs', "
      "NULL)");

  SyncPass pass;
  pass.db = db;
  // Position matters here: 21 has an object for a name and cannot be stored, the records before it
  // must survive, and 22 behind it must not appear.
  std::vector<json> page = {farm(11, 500, {{"name", "New"}, {"description", "Layers"}}),
                            farm(12, 500, {{"name", "Changed"}}),
                            farm(13, 800, {{"name", "Server"}}),
                            farm(14, 800, {{"name", "Server"}}),
                            farm(15, 800, {{"name", "Server again"}}),
                            farm(16, 800, {{"name", "For me"}}),
                            farm(20, 700, {{"name", "Fresh"}, {"version", 4}}),
                            farm(21, 700, {{"name", {{"not", "text"}}}}),
                            farm(22, 700, {{"name", "After the bad one"}})};
  EXPECT_THROW(runUntilComplete(mergeRecordsFromServer(pass, "farms", page)), platform::sqlite::SqliteError);

  // Gives the row itself for exactly one match, otherwise an array of the matches, which fails the
  // is_object check below and is printed there.
  auto row = [&](const std::string& where) {
    auto rows =
        sql("SELECT id, name, description, status, sync_status, server_version, created_at, updated_at, "
            "owner_user_id, conflict_data FROM farms WHERE " +
            where);
    return rows.size() == 1 ? rows[0] : json(rows);
  };
  struct Case {
    const char* where;
    json name, syncStatus, serverVersion, updatedAt;
  };
  // For example, 11 is stored at 100 and arrives at 500, so it takes the new name; 14 also holds
  // 100 against 800 but has a local edit, so it keeps its name and time and only turns to
  // conflict. Record 16 ends up as two rows, one per owner. Without a version in the record, an
  // existing row stays at 3 and a new one gets 1.
  const Case cases[] = {
      {"id = 'older'", "New", "synced", 3, 500},          // synced and older: the server's version
      {"id = 'same'", "Same", "synced", 3, 500},          // synced, same time: kept
      {"id = 'newer'", "Mine", "pending", 3, 900},        // a newer local change: kept
      {"id = 'edited'", "Mine too", "conflict", 3, 100},  // an older local change: a conflict
      {"id = 'conflicted'", "Kept", "conflict", 3, 100},
      {"id = 'theirs'", "Theirs", "synced", 3, 100},  // another account's row is not ours to merge
      {"server_id = 16 AND owner_user_id = 1", "For me", "synced", 1, 800},
      {"server_id = 20", "Fresh", "synced", 4, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    json r = row(c.where);
    ASSERT_TRUE(r.is_object()) << r.dump();
    EXPECT_EQ(r["name"], c.name);
    EXPECT_EQ(r["sync_status"], c.syncStatus);
    EXPECT_EQ(r["server_version"], c.serverVersion);
    EXPECT_EQ(r["updated_at"], c.updatedAt);
  }
  EXPECT_EQ(row("id = 'older'")["description"], "Layers");
  EXPECT_EQ(json::parse(row("id = 'edited'")["conflict_data"].get<std::string>())["name"], "Server");
  EXPECT_EQ(json::parse(row("id = 'conflicted'")["conflict_data"].get<std::string>())["name"], "Server again");
  // A new row takes the column defaults for what the record leaves out.
  json fresh = row("server_id = 20");
  EXPECT_EQ(fresh["status"], "active");
  // The record has no created_at; 700 is its updated_at.
  EXPECT_EQ(fresh["created_at"], 700);
  EXPECT_EQ(fresh["owner_user_id"], 1);
  EXPECT_TRUE(sql("SELECT id FROM farms WHERE server_id IN (21, 22)").empty());
}

}  // namespace
}  // namespace hub::offline::testing
