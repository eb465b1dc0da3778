// The schema a new file gets, and what opening an existing version-10 file
// does to it, against sqlite_master as the app wrote it before (kept in
// version_ten_schema.h): its SQL is the file format.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/offline/sync_service.h"
#include "local_store_fixture.h"
#include "platform/connectivity/fake_connectivity_checker.h"
#include "tests/offline/version_ten_schema.h"
#include "tests/support/fake_backend.h"

namespace hub::offline::testing {
namespace {

using nlohmann::json;
using platform::sqlite::Database;
using platform::sqlite::Row;
using platform::sqlite::SqlExecutor;

// Names starting with "sqlite_" are left out because SQLite makes those itself, and its automatic
// indexes have a NULL sql column, on which get<std::string>() would throw. Each remaining object
// becomes one line of type, name, table and full SQL text, so a difference even in spacing inside
// a column list shows up in the comparison.
std::vector<std::string> schemaOf(Database& db) {
  std::vector<std::string> out;
  for (const auto& r : runUntilComplete(
           db.rawQuery("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                       "ORDER BY name")))
    out.push_back(r["type"].get<std::string>() + " " + r["name"].get<std::string>() + " " +
                  r["tbl_name"].get<std::string>() + ": " + r["sql"].get<std::string>());
  return out;
}

// What an open leaves: the version-10 schema and the bookkeeping every open
// adds, in name order as schemaOf lists them.
std::vector<std::string> committedSchema() {
  // The bare name is paired with the finished line so that the sort goes by name. Sorting the
  // lines themselves would go by type first and put "index idx_farms_without_owner" before "table
  // farms", while schemaOf lists farms first.
  std::vector<std::pair<std::string, std::string>> named;
  const auto add = [&named](const SchemaObject& o) {
    named.emplace_back(o.name, std::string(o.type) + " " + o.name + " " + o.table + ": " + o.sql);
  };
  for (const auto& o : kVersionTenSchema) add(o);
  for (const auto& o : kAddedAfterOpen) add(o);
  // Byte order of std::string agrees with SQLite's default BINARY collation, which the ORDER BY in
  // schemaOf uses.
  std::sort(named.begin(), named.end());
  std::vector<std::string> out;
  for (auto& [name, line] : named) out.push_back(std::move(line));
  return out;
}

using LocalSchemaFixtureTest = LocalStoreTest;

// SetUp has emptied the directory, so this open has to create the file.
TEST_F(LocalSchemaFixtureTest, ANewFileHasTheCommittedSchema) {
  auto db = openLocal();
  ASSERT_TRUE(db);
  EXPECT_EQ(schemaOf(*db), committedSchema());
}

TEST_F(LocalSchemaFixtureTest, AVersionTenFileOfTheEarlierAppOpensUnchangedWithItsRows) {
  {
    // Opened through the platform layer, not LocalDatabase, so the file starts with the version-10
    // objects alone and the kAddedAfterOpen ones can only come from openLocal below.
    auto db = runUntilComplete(Database::open(databasePath(), {.version = 10, .onCreate = [](SqlExecutor& ex) {
                                                                 for (const auto& o : kVersionTenSchema)
                                                                   if (std::string(o.type) == "table")
                                                                     ex.rawExecute(o.sql);
                                                                 // Indexes come in a second pass, since CREATE INDEX
                                                                 // fails while its table is missing, whatever the
                                                                 // order of the list.
                                                                 for (const auto& o : kVersionTenSchema)
                                                                   if (std::string(o.type) == "index")
                                                                     ex.rawExecute(o.sql);
                                                                 // The later steps depend on these values: owner 7 is
                                                                 // who signs in, server id 9 is in the PUT path, and
                                                                 // 'modified' is what makes the row due for upload.
                                                                 ex.rawExecute(
                                                                     "INSERT INTO farms (id, server_id, name, "
                                                                     "sync_status, created_at, updated_at, "
                                                                     "owner_user_id) VALUES ('f-1', 9, 'Kept', "
                                                                     "'modified', 1, 2, 7)");
                                                               }}));
    // Closed first, so that openLocal starts from the file on disk with no other connection to it.
    runUntilComplete(db->close());
  }
  auto db = openLocal();
  ASSERT_TRUE(db);
  EXPECT_EQ(schemaOf(*db), committedSchema());
  // The bookkeeping is added without raising the version number.
  EXPECT_EQ(runUntilComplete(db->rawQuery("PRAGMA user_version")).at(0)["user_version"], 10);
  // A pass uploads the rows of the signed-in account, so the owner of the row has to be signed in
  // before syncAll.
  runUntilComplete(LocalOwner::signIn(7));
  EXPECT_EQ(
      sql("SELECT id, server_id, name, sync_status FROM farms"),
      (platform::sqlite::Rows{Row{{"id", "f-1"}, {"server_id", 9}, {"name", "Kept"}, {"sync_status", "modified"}}}));

  // And it syncs: the farm changed offline goes up as an update of its record.
  testsupport::FakeBackend server;
  // Echoes the uploaded record with its id, as an accepted update.
  server.on("PUT", "/api/v1/farmers/farms/9", [](const testsupport::RecordedRequest& r) {
    json record = r.json();
    record["id"] = 9;
    return testsupport::Reply::json(record);
  });
  server.onJson("GET", "/api/v1/farmers/farms/9/daily-logs", {{"items", json::array()}, {"total", 0}});
  SyncServiceOptions options;
  options.client = std::make_shared<ApiClient>(server.baseUrl());
  options.checker = std::make_shared<platform::connectivity::FakeConnectivityChecker>();
  options.database = [] { return LocalDatabase::databaseIfReady(); };
  SyncService service(options);
  EXPECT_EQ(runUntilComplete(service.syncAll(SyncScope::pushOnly)), SyncOutcome::completed);
  service.dispose();
  const auto puts = server.requestsTo("PUT", "/api/v1/farmers/farms/9");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].json().value("name", ""), "Kept");
  // The row has gone from 'modified' to 'synced', so the answer was also written back locally.
  EXPECT_EQ(sql("SELECT sync_status FROM farms WHERE id = 'f-1'").at(0)["sync_status"], "synced");
}

}  // namespace
}  // namespace hub::offline::testing
