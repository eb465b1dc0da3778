/*
 * Checks the rules behind conflict handling in two layers. The plain tests cover the pure
 * functions that label keys, parse the stored server copy, admit tables and pick the columns to
 * write. The ConflictWrites tests then run the listing, loading and settling functions on a small
 * SQLite file, where f1 is in conflict and f2 is not. Settling always ends the conflict by
 * changing sync_status and clearing conflict_data; the two choices differ in whose values stay.
 */
#include "core/offline/conflict_resolution.h"

#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include "engine/async/main_loop.h"

namespace hub::offline {
namespace {

using engine::runUntilComplete;
using nlohmann::json;

TEST(ConflictKeys, LabelsAndHiddenKeys) {
  EXPECT_EQ(formatConflictKey("total_area"), "Total Area");
  EXPECT_EQ(formatConflictKey("price_per_unit"), "Price Per Unit");
  // Each underscore turns into one space, so a double underscore gives two.
  EXPECT_EQ(formatConflictKey("a__b"), "A  B");
  for (const char* k : {"id", "sync_status", "local_version", "server_version", "conflict_data", "created_at",
                        "updated_at", "deleted_at"})
    EXPECT_TRUE(isHiddenConflictKey(k)) << k;
  // The server's id is shown to the user, although a server copy may never overwrite it.
  EXPECT_FALSE(isHiddenConflictKey("server_id"));
}

TEST(ConflictData, ObjectRawOrNothing) {
  EXPECT_EQ(serverVersionOf(R"({"name":"B"})"), (json{{"name", "B"}}));
  EXPECT_EQ(serverVersionOf("not json"), (json{{"raw", "not json"}}));
  // Valid JSON that is not an object has no fields to compare, so it is kept as raw text just like
  // unparsable input.
  EXPECT_EQ(serverVersionOf("[1,2]"), (json{{"raw", "[1,2]"}}));
  EXPECT_EQ(serverVersionOf(""), std::nullopt);
  EXPECT_EQ(serverVersionOf(nullptr), std::nullopt);
}

TEST(ConflictTables, OnlyTheOfflineTablesAreAllowed) {
  EXPECT_TRUE(isConflictTable("farms"));
  EXPECT_TRUE(isConflictTable("crm_leads"));
  // Table names cannot be bound as SQL parameters, so the match has to be exact: a known name with
  // more text after it is refused, and so is the empty name.
  for (const char* t : {"sync_logs", "sqlite_master", "farms; DROP TABLE farms", "", "crm_activities"})
    EXPECT_FALSE(isConflictTable(t)) << t;
}

TEST(ServerColumns, OnlyRealColumnsAndNeverTheRowsBookkeeping) {
  const std::vector<std::string> columns = {"id",         "server_id",     "name",      "sync_status", "local_version",
                                            "deleted_at", "conflict_data", "updated_at"};
  json server = {{"id", 9},         {"server_id", 99},      {"name", "Server name"},
                 {"version", 4},    {"sync_status", "x"},   {"local_version", 7},
                 {"deleted_at", 1}, {"conflict_data", "y"}, {"updated_at", 5}};
  // "version" falls away because the table has no such column; the other keys have columns but
  // belong to the row's own bookkeeping. Only the name is left.
  EXPECT_EQ(serverColumnsToWrite("farms", server, columns), (json{{"name", "Server name"}}));
  const std::vector<std::string> leadColumns = {"id", "name", "payload_json"};
  // Where the table has a payload_json column, the whole server record is stored there as text
  // beside the matching columns.
  EXPECT_EQ(serverColumnsToWrite("crm_leads", {{"name", "L"}}, leadColumns),
            (json{{"name", "L"}, {"payload_json", R"({"name":"L"})"}}));
  // A daily log's figures live in its stored payload; the record's day text
  // never lands in the row's day column (epoch milliseconds).
  const std::vector<std::string> outboxColumns = {"id",       "server_id", "farm_server_id",
                                                  "group_id", "log_date",  "payload_json"};
  const json log = {{"id", 78}, {"log_date", "2026-12-06"}, {"group_id", nullptr}, {"eggs_collected", 40}};
  EXPECT_EQ(serverColumnsToWrite("daily_farm_log_outbox", log, outboxColumns), (json{{"payload_json", log.dump()}}));
}

// A small stand-in table with the columns the writes touch.
class ConflictWrites : public ::testing::Test {
 protected:
  std::string path;
  std::shared_ptr<platform::sqlite::Database> db;

  void SetUp() override {
    // The directory can be set from outside, otherwise the system's temporary one is used.
    const char* tmp = g_getenv("QH_TEST_TMP");
    std::string dir = tmp ? tmp : g_get_tmp_dir();
    g_mkdir_with_parents(dir.c_str(), 0700);
    path = dir + "/conflict_writes.db";
    // A file left by an interrupted run would make CREATE TABLE fail.
    g_remove(path.c_str());
    db = runUntilComplete(platform::sqlite::Database::open(path));
    runUntilComplete(db->rawExecute(
        "CREATE TABLE farms (id TEXT PRIMARY KEY, server_id INTEGER, name TEXT NOT NULL, description TEXT, "
        "sync_status TEXT NOT NULL, local_version INTEGER NOT NULL DEFAULT 1, updated_at INTEGER NOT NULL, "
        "deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"));
    // The server copy names server_id 1 while the row holds 7, and carries a "version" that has no
    // column here. Both must be ignored when the server's side is taken.
    runUntilComplete(db->insert("farms", {{"id", "f1"},
                                          {"server_id", 7},
                                          {"name", "Local"},
                                          {"description", "mine"},
                                          {"sync_status", "conflict"},
                                          {"updated_at", 1},
                                          {"conflict_data", R"({"id":7,"name":"Server","version":3,"server_id":1})"}}));
    runUntilComplete(
        db->insert("farms", {{"id", "f2"}, {"name", "Other"}, {"sync_status", "synced"}, {"updated_at", 1}}));
  }
  void TearDown() override {
    // The database is closed before its file is removed.
    runUntilComplete(db->close());
    g_remove(path.c_str());
  }
  // Takes the first result without a check, so the id must exist.
  json row(const std::string& id) {
    return runUntilComplete(db->query("farms", {.where = "id = ?", .whereArgs = {id}}))[0];
  }
};

TEST_F(ConflictWrites, ListsConflictingRowsAndLoadsOnlyAllowedTables) {
  auto conflicts = runUntilComplete(listConflicts(db));
  // Only f1 is listed; f2 is synced.
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(conflicts[0].table, "farms");
  EXPECT_EQ(conflicts[0].id, "f1");
  EXPECT_EQ(conflicts[0].title, "Local");
  EXPECT_TRUE(runUntilComplete(loadConflictRow(db, "farms", "f1")).has_value());
  EXPECT_FALSE(runUntilComplete(loadConflictRow(db, "farms", "")).has_value());
  EXPECT_FALSE(runUntilComplete(loadConflictRow(db, "sqlite_master", "f1")).has_value());
}

TEST_F(ConflictWrites, KeepLocalMarksTheRowModifiedForThePush) {
  runUntilComplete(keepLocalVersion(db, "farms", "f1"));
  json r = row("f1");
  EXPECT_EQ(r["sync_status"], "modified");
  EXPECT_TRUE(r["conflict_data"].is_null());
  EXPECT_EQ(r["name"], "Local");
  // SetUp stored 1, so a greater value proves that keeping the local side stamps the row anew.
  EXPECT_GT(r["updated_at"].get<std::int64_t>(), 1);
}

TEST_F(ConflictWrites, UseServerWritesRealColumnsOnly) {
  auto server = serverVersionOf(row("f1")["conflict_data"]);
  runUntilComplete(useServerVersion(db, "farms", "f1", server));
  json r = row("f1");
  EXPECT_EQ(r["sync_status"], "synced");
  EXPECT_EQ(r["name"], "Server");
  EXPECT_EQ(r["server_id"], 7);  // the server's copy never rewrites the row's keys
  // The server copy has no description, and a missing key leaves the local value alone instead of
  // clearing it.
  EXPECT_EQ(r["description"], "mine");
  EXPECT_TRUE(r["conflict_data"].is_null());
  // The table check also guards the write, not just the loading.
  EXPECT_THROW(runUntilComplete(useServerVersion(db, "sync_logs", "f1", server)), std::invalid_argument);
}

}  // namespace
}  // namespace hub::offline
