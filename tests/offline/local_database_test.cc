/*
 * Checks the life of the local SQLite file: what a new one contains, how files of versions 1 to 9
 * are brought to version 10 with their rows, and what happens when the file is too new, the
 * entities are not registered, the directory is unusable or the process dies during an upgrade.
 * Hand-written lists hold the expected schema, small helpers read the real one into the same form,
 * and the two are compared as sets. Older files are built first and then opened through
 * LocalDatabase, whose connection is shared state: it has to be closed before a test replaces the
 * file.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "core/offline/local_schema.h"
#include "core/offline/offline_entities.h"
#include "local_store_fixture.h"

namespace hub::offline::testing {
namespace {

using platform::sqlite::Database;
using platform::sqlite::Row;
using platform::sqlite::Rows;
using platform::sqlite::SqlExecutor;

// Serves twice: as the expected list of tables and as the list columnsOf() walks. A new table has
// to be added here and in expectedColumns(), or the comparisons fail.
const std::set<std::string> kTables = {"sync_metadata",
                                       "farms",
                                       "farm_logs",
                                       "products",
                                       "messages",
                                       "knowledge_requests",
                                       "sync_logs",
                                       "collaborations",
                                       "collaboration_contributions",
                                       "collaboration_sales",
                                       "collaboration_expenses",
                                       "collaboration_hatch_records",
                                       "collaboration_loss_records",
                                       "collaboration_payouts",
                                       "collaboration_manual_distributions",
                                       "daily_farm_logs",
                                       "ai_pack_downloads",
                                       "price_board_cache",
                                       "health_scan_history",
                                       "crm_leads",
                                       "crm_activities",
                                       "daily_farm_log_outbox",
                                       "sync_row_backoff",
                                       "sync_create_attempts",
                                       "online_create_attempts"};

// The 20 names ending in _without_owner match the 20 tables that get an owner_user_id column in
// expectedColumns(); the other 36 are the ordinary indexes. A new owned table therefore needs an
// entry in this second group too.
const std::set<std::string> kIndexes = {"idx_farms_sync_status",
                                        "idx_farms_server_id",
                                        "idx_farm_logs_farm_id",
                                        "idx_farm_logs_sync_status",
                                        "idx_products_sync_status",
                                        "idx_products_server_id",
                                        "idx_messages_room_id",
                                        "idx_messages_sync_status",
                                        "idx_knowledge_requests_sync_status",
                                        "idx_sync_logs_entity",
                                        "idx_collaborations_sync_status",
                                        "idx_collaborations_server_id",
                                        "idx_collab_contrib_sync_status",
                                        "idx_collab_contrib_collab_server",
                                        "idx_collab_sales_sync_status",
                                        "idx_collab_sales_collab_server",
                                        "idx_collab_exp_sync_status",
                                        "idx_collab_exp_collab_server",
                                        "idx_collab_hatch_sync_status",
                                        "idx_collab_hatch_collab_server",
                                        "idx_collab_loss_sync_status",
                                        "idx_collab_loss_collab_server",
                                        "idx_collab_payout_sync_status",
                                        "idx_collab_payout_collab_server",
                                        "idx_collab_manual_dist_sync_status",
                                        "idx_collab_manual_dist_collab_server",
                                        "idx_daily_farm_logs_farm",
                                        "idx_daily_farm_logs_date",
                                        "idx_price_board_category",
                                        "idx_health_scan_history_farm",
                                        "idx_health_scan_history_date",
                                        "idx_crm_leads_sync_status",
                                        "idx_crm_leads_server_id",
                                        "idx_crm_activities_sync_status",
                                        "idx_daily_log_outbox_sync",
                                        "idx_daily_log_outbox_farm",
                                        "idx_collaboration_contributions_without_owner",
                                        "idx_collaboration_expenses_without_owner",
                                        "idx_collaboration_hatch_records_without_owner",
                                        "idx_collaboration_loss_records_without_owner",
                                        "idx_collaboration_manual_distributions_without_owner",
                                        "idx_collaboration_payouts_without_owner",
                                        "idx_collaboration_sales_without_owner",
                                        "idx_collaborations_without_owner",
                                        "idx_crm_activities_without_owner",
                                        "idx_crm_leads_without_owner",
                                        "idx_daily_farm_log_outbox_without_owner",
                                        "idx_daily_farm_logs_without_owner",
                                        "idx_farm_logs_without_owner",
                                        "idx_farms_without_owner",
                                        "idx_health_scan_history_without_owner",
                                        "idx_knowledge_requests_without_owner",
                                        "idx_messages_without_owner",
                                        "idx_products_without_owner",
                                        "idx_sync_logs_without_owner",
                                        "idx_sync_metadata_without_owner"};

std::set<std::string> namesOf(const Rows& rows) {
  std::set<std::string> names;
  for (const auto& row : rows) names.insert(row["name"].get<std::string>());
  return names;
}

// Each table's columns as declared ("name TYPE [NOT NULL] [DEFAULT x]
// [PRIMARY KEY]"), as a set: a column an upgrade adds comes last in its
// table, where a new file declares it in place.
std::string declarationOf(const Row& c) {
  // The parts are joined in a fixed order so that the text can be compared with the hand-written
  // one: status of type TEXT, nullable, with a default, becomes "status TEXT DEFAULT 'active'".
  std::string out = c["name"].get<std::string>() + " " + c["type"].get<std::string>();
  if (c["notnull"] == 1) out += " NOT NULL";
  // SQLite reports a default as its SQL source text, so a text default keeps its quotes and a
  // number arrives as a string such as "0". Without a default the value is null and nothing is
  // added.
  if (c["dflt_value"].is_string()) out += " DEFAULT " + c["dflt_value"].get<std::string>();
  // pk is the column's position in the primary key, counted from 1, and 0 outside it. In a key of
  // two columns both get the suffix, which is why sync_row_backoff lists PRIMARY KEY twice in the
  // expected schema.
  if (c["pk"] != 0) out += " PRIMARY KEY";
  return out;
}

std::map<std::string, std::set<std::string>> columnsOf(Database& db) {
  std::map<std::string, std::set<std::string>> out;
  for (const auto& table : kTables)
    for (const auto& c : runUntilComplete(db.rawQuery("PRAGMA table_info(" + table + ")")))
      out[table].insert(declarationOf(c));
  return out;
}

// The local schema, table by table, written out from its definition rather
// than from the code that builds it: a new file and every upgraded one must
// both match it. Every user-owned table also carries its owner, and the
// retry state of failed rows has a table of its own.
std::map<std::string, std::set<std::string>> expectedColumns() {
  const std::vector<std::string> keyHead = {"id TEXT PRIMARY KEY", "server_id INTEGER"};
  const std::vector<std::string> syncTail = {"sync_status TEXT NOT NULL DEFAULT 'pending'",
                                             "local_version INTEGER NOT NULL DEFAULT 1",
                                             "server_version INTEGER",
                                             "created_at INTEGER NOT NULL",
                                             "updated_at INTEGER NOT NULL",
                                             "deleted_at INTEGER",
                                             "conflict_data TEXT"};
  // Wraps a table's own columns in the shared head and tail. For products that is 2 + 8 + 7 = 17
  // columns, and the owner column added at the end makes 18.
  const auto entity = [&](std::vector<std::string> own) {
    std::vector<std::string> all = keyHead;
    all.insert(all.end(), own.begin(), own.end());
    all.insert(all.end(), syncTail.begin(), syncTail.end());
    return all;
  };
  // Collaboration records also point to their collaboration by local and by server id. For
  // collaboration_manual_distributions the single own column grows to 3 here, to 12 in entity(),
  // and to 13 with the owner.
  const auto child = [&](std::vector<std::string> own) {
    own.insert(own.begin(), {"collaboration_local_id TEXT", "collaboration_server_id INTEGER"});
    return entity(own);
  };
  // Tables that do not have the full head and tail are spelled out: crm_activities, for instance,
  // has no server_version, deleted_at or conflict_data, so entity() would expect too much of it.
  std::map<std::string, std::vector<std::string>> tables = {
      {"sync_metadata",
       {"id INTEGER PRIMARY KEY", "entity_type TEXT NOT NULL", "last_sync_at INTEGER", "last_sync_status TEXT",
        "sync_error TEXT", "created_at INTEGER NOT NULL", "updated_at INTEGER NOT NULL"}},
      {"farms", entity({"name TEXT NOT NULL", "description TEXT", "location TEXT", "latitude REAL", "longitude REAL",
                        "total_area REAL", "farm_type TEXT", "status TEXT DEFAULT 'active'", "logo_url TEXT"})},
      {"farm_logs", entity({"farm_id TEXT NOT NULL", "log_type TEXT NOT NULL", "log_date INTEGER NOT NULL",
                            "notes TEXT", "data TEXT"})},
      {"products", entity({"name TEXT NOT NULL", "description TEXT", "price_per_unit REAL NOT NULL",
                           "quantity_available REAL NOT NULL", "unit TEXT NOT NULL", "min_order_quantity REAL NOT NULL",
                           "farm_id INTEGER", "status TEXT DEFAULT 'draft'"})},
      {"messages", entity({"room_id TEXT NOT NULL", "content TEXT NOT NULL", "message_type TEXT DEFAULT 'text'",
                           "sender_id INTEGER NOT NULL", "delivery_status TEXT DEFAULT 'queued'"})},
      {"knowledge_requests", entity({"title TEXT NOT NULL", "description TEXT NOT NULL", "category_id INTEGER",
                                     "status TEXT DEFAULT 'draft'", "payload_json TEXT"})},
      {"sync_logs",
       {"id INTEGER PRIMARY KEY", "entity_type TEXT NOT NULL", "entity_id TEXT NOT NULL", "action TEXT NOT NULL",
        "status TEXT NOT NULL", "error_message TEXT", "retry_count INTEGER DEFAULT 0", "created_at INTEGER NOT NULL"}},
      {"collaborations",
       entity({"name TEXT NOT NULL", "purpose TEXT NOT NULL", "status TEXT NOT NULL DEFAULT 'active'",
               "distribution_mode TEXT NOT NULL DEFAULT 'proportional'", "currency TEXT NOT NULL DEFAULT 'MWK'"})},
      {"collaboration_contributions", child({"contribution_type TEXT NOT NULL", "quantity REAL", "unit TEXT",
                                             "value_amount REAL NOT NULL", "notes TEXT", "contributed_at INTEGER"})},
      {"collaboration_sales", child({"description TEXT NOT NULL", "total_revenue REAL NOT NULL",
                                     "external_reference TEXT", "sold_at INTEGER"})},
      {"collaboration_expenses",
       child({"expense_type TEXT NOT NULL", "amount REAL NOT NULL", "notes TEXT", "incurred_at INTEGER"})},
      {"collaboration_hatch_records", child({"chicks_hatched INTEGER NOT NULL", "notes TEXT", "record_date INTEGER"})},
      {"collaboration_loss_records",
       child({"item_type TEXT NOT NULL", "quantity REAL", "value_amount REAL", "notes TEXT", "record_date INTEGER"})},
      {"collaboration_payouts",
       child({"user_id INTEGER NOT NULL", "amount REAL NOT NULL", "notes TEXT", "paid_at INTEGER"})},
      {"collaboration_manual_distributions", child({"items_json TEXT NOT NULL"})},
      {"daily_farm_logs",
       {"server_id INTEGER PRIMARY KEY",
        "farm_server_id INTEGER NOT NULL",
        "group_id INTEGER",
        "group_name TEXT",
        "log_date INTEGER NOT NULL",
        "eggs_collected INTEGER DEFAULT 0",
        "eggs_broken INTEGER DEFAULT 0",
        "eggs_sold INTEGER DEFAULT 0",
        "eggs_stored INTEGER DEFAULT 0",
        "egg_size_s INTEGER DEFAULT 0",
        "egg_size_m INTEGER DEFAULT 0",
        "egg_size_l INTEGER DEFAULT 0",
        "egg_size_xl INTEGER DEFAULT 0",
        "egg_price_s_mwk REAL",
        "egg_price_m_mwk REAL",
        "egg_price_l_mwk REAL",
        "egg_price_xl_mwk REAL",
        "feed_quantity REAL DEFAULT 0",
        "feed_cost_per_unit REAL",
        "mortality_count INTEGER DEFAULT 0",
        "notes TEXT",
        "payload_json TEXT",
        "cached_at INTEGER NOT NULL"}},
      {"ai_pack_downloads",
       {"pack_id TEXT PRIMARY KEY", "version TEXT NOT NULL", "status TEXT NOT NULL DEFAULT 'pending'",
        "bytes_downloaded INTEGER DEFAULT 0", "total_bytes INTEGER", "local_path TEXT", "checksum TEXT",
        "installed_at INTEGER", "updated_at INTEGER NOT NULL"}},
      {"price_board_cache",
       {"server_id INTEGER PRIMARY KEY", "category_id INTEGER", "price_per_unit REAL NOT NULL", "region TEXT",
        "unit TEXT", "payload_json TEXT", "cached_at INTEGER NOT NULL"}},
      {"health_scan_history",
       {"id TEXT PRIMARY KEY", "farm_server_id INTEGER NOT NULL", "scan_type TEXT NOT NULL",
        "condition_id TEXT NOT NULL", "condition_title TEXT NOT NULL", "confidence REAL NOT NULL", "image_path TEXT",
        "used_tflite INTEGER NOT NULL DEFAULT 0", "used_follow_up_questions INTEGER NOT NULL DEFAULT 0",
        "used_farm_logs INTEGER NOT NULL DEFAULT 0", "assessment_json TEXT NOT NULL", "scanned_at INTEGER NOT NULL"}},
      {"crm_leads",
       {"id TEXT PRIMARY KEY", "server_id INTEGER", "name TEXT NOT NULL", "contact_phone TEXT", "contact_email TEXT",
        "stage TEXT NOT NULL DEFAULT 'new'", "priority TEXT DEFAULT 'normal'", "notes TEXT", "payload_json TEXT",
        "sync_status TEXT NOT NULL DEFAULT 'pending'", "local_version INTEGER NOT NULL DEFAULT 1",
        "server_version INTEGER", "conflict_data TEXT", "created_at INTEGER NOT NULL", "updated_at INTEGER NOT NULL",
        "deleted_at INTEGER"}},
      {"crm_activities",
       {"id TEXT PRIMARY KEY", "server_id INTEGER", "lead_server_id INTEGER", "lead_local_id TEXT",
        "activity_type TEXT NOT NULL DEFAULT 'note'", "summary TEXT NOT NULL", "payload_json TEXT",
        "sync_status TEXT NOT NULL DEFAULT 'pending'", "local_version INTEGER NOT NULL DEFAULT 1",
        "created_at INTEGER NOT NULL", "updated_at INTEGER NOT NULL"}},
      {"daily_farm_log_outbox", entity({"farm_server_id INTEGER NOT NULL", "group_id INTEGER",
                                        "log_date INTEGER NOT NULL", "payload_json TEXT NOT NULL"})},
      {"sync_row_backoff",
       {"entity_type TEXT NOT NULL PRIMARY KEY", "entity_id TEXT NOT NULL PRIMARY KEY",
        "refusals INTEGER NOT NULL DEFAULT 0", "last_failed_at INTEGER NOT NULL"}},
      {"sync_create_attempts",
       {"entity_type TEXT NOT NULL PRIMARY KEY", "entity_id TEXT NOT NULL PRIMARY KEY",
        "first_sent_at INTEGER NOT NULL", "sent_json TEXT NOT NULL"}},
      {"online_create_attempts",
       {"create_key TEXT PRIMARY KEY", "idempotency_key TEXT NOT NULL", "first_sent_at INTEGER NOT NULL",
        "sent_json TEXT NOT NULL"}},
  };
  std::map<std::string, std::set<std::string>> out;
  for (auto& [table, columns] : tables) {
    // Five tables hold no user-owned rows in this schema: the two download and cache tables and
    // the three that track retries and create attempts. A new table gets the owner column expected
    // unless it is named here.
    if (table != "ai_pack_downloads" && table != "price_board_cache" && table != "sync_row_backoff" &&
        table != "sync_create_attempts" && table != "online_create_attempts")
      columns.push_back("owner_user_id INTEGER");
    out[table] = std::set<std::string>(columns.begin(), columns.end());
  }
  return out;
}

// Throws with the table's name when the registry has no such entity, so a mistyped name ends the
// test with a clear message and not with a null dereference.
const OfflineEntity& entity(const std::string& table) {
  const OfflineEntity* found = findOfflineEntity(table);
  if (!found) throw std::logic_error("no entity " + table);
  return *found;
}

// user_version is a number SQLite keeps in the file's header, 0 until it is set. It is read here
// straight from the connection, independent of what LocalDatabase reports.
int userVersion(Database& db) {
  return runUntilComplete(db.rawQuery("PRAGMA user_version")).at(0)["user_version"].get<int>();
}

// The schema as each earlier version of the app left it: farms gained
// farm_type and status in 6 and logo_url in 10, knowledge requests their
// payload in 9, CRM leads their conflict data in 8.
void buildVersion(SqlExecutor& ex, int version) {
  // The old definitions are plain SQL text, so a later change to the entity declarations does not
  // reach them. They must keep describing what old files really hold.
  const std::string syncTail =
      "sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT "
      "NULL DEFAULT 1, server_version INTEGER, "
      "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at "
      "INTEGER, conflict_data TEXT";
  // Version 1: the store's tables and every entity that has no later step.
  local_schema::createStoreTables(ex);
  // Entities with creation steps are skipped here and made further down, in the version that
  // introduced them. Inside the loop the variable hides the function entity(), which is usable
  // again afterwards.
  for (const OfflineEntity* entity : offlineEntities())
    if (entity->createdInSteps.empty()) local_schema::createEntityTable(ex, *entity);
  // The loop has just made farms in its present form. It is dropped and built again without
  // farm_type, status and logo_url, so that the upgrade has those columns to add.
  ex.rawExecute("DROP TABLE farms");
  ex.rawExecute(
      "CREATE TABLE farms (id TEXT PRIMARY KEY, server_id INTEGER, name TEXT "
      "NOT NULL, description TEXT, "
      "location TEXT, latitude REAL, longitude REAL, total_area REAL, " +
      syncTail + ")");
  // The same replacement for knowledge_requests, whose early form has no payload_json.
  ex.rawExecute("DROP TABLE knowledge_requests");
  ex.rawExecute(
      "CREATE TABLE knowledge_requests (id TEXT PRIMARY KEY, "
      "server_id INTEGER, title TEXT NOT NULL, "
      "description TEXT NOT NULL, category_id INTEGER, status TEXT "
      "DEFAULT 'draft', " +
      syncTail + ")");
  // DROP TABLE also removed the indexes. The table exists again by now, so this call leaves its
  // old columns alone and only brings the indexes back.
  local_schema::createEntityTable(ex, entity("farms"));  // its indexes
  local_schema::createEntityTable(ex, entity("knowledge_requests"));
  // The parent entity names its child tables, so all the collaboration tables appear together in
  // version 2.
  if (version >= 2) {
    local_schema::createEntityTable(ex, entity("collaborations"));
    for (const auto& child : entity("collaborations").children) local_schema::createEntityTable(ex, entity(child));
  }
  // Version 3 has no branch of its own, so a file built as 3 holds the same tables as one built as
  // 2 and differs in its version number.
  if (version >= 4) {
    local_schema::createAiCacheTables(ex);
    for (const OfflineReadCache* cache : offlineReadCaches()) local_schema::createReadCacheTable(ex, *cache);
  }
  if (version >= 5) {
    local_schema::createHealthScanHistoryTable(ex);
    local_schema::createHealthScanHistoryIndexes(ex);
  }
  // These are the columns the upgrade itself has to add to files of versions 1 to 5; here they are
  // put in by hand so that versions 6 to 9 already have them.
  if (version >= 6) {
    ex.rawExecute("ALTER TABLE farms ADD COLUMN farm_type TEXT");
    ex.rawExecute("ALTER TABLE farms ADD COLUMN status TEXT DEFAULT 'active'");
  }
  if (version >= 7) {
    // Written out because the present entity already includes conflict_data. Using it would leave
    // version 7 files with the column, and the ALTER TABLE for version 8 would then fail on a
    // duplicate.
    ex.rawExecute(
        "CREATE TABLE crm_leads (id TEXT PRIMARY KEY, server_id "
        "INTEGER, name TEXT NOT NULL, contact_phone TEXT, "
        "contact_email TEXT, stage TEXT NOT NULL DEFAULT 'new', "
        "priority TEXT DEFAULT 'normal', notes TEXT, "
        "payload_json TEXT, sync_status TEXT NOT NULL DEFAULT "
        "'pending', local_version INTEGER NOT NULL DEFAULT 1, "
        "server_version INTEGER, created_at INTEGER NOT NULL, "
        "updated_at INTEGER NOT NULL, deleted_at INTEGER)");
    local_schema::createEntityTable(ex, entity("crm_leads"));  // its indexes
    local_schema::createEntityTable(ex, entity("crm_activities"));
  }
  if (version >= 8) ex.rawExecute("ALTER TABLE crm_leads ADD COLUMN conflict_data TEXT");
  // Nothing here adds logo_url: it belongs to version 10, and the files built by these tests stop
  // at 9.
  if (version >= 9) {
    local_schema::createEntityTable(ex, entity("daily_farm_log_outbox"));
    ex.rawExecute("ALTER TABLE knowledge_requests ADD COLUMN payload_json TEXT");
  }
  // Both inserts name only columns that exist from version 1 on, so the same rows fit every
  // version. They run last, and their survival is what the upgrade test checks.
  ex.rawExecute(
      "INSERT INTO farms (id, server_id, name, sync_status, "
      "created_at, updated_at) "
      "VALUES ('farm-1', 7, 'Old farm', 'synced', 1, 2)");
  ex.rawExecute(
      "INSERT INTO knowledge_requests (id, title, description, "
      "created_at, updated_at) "
      "VALUES ('kr-1', 'Why?', 'Because', 1, 2)");
}

// Builds the file through the plain Database class, so no upgrade code of LocalDatabase is
// involved. There must be no file at the path yet, since the schema is built in onCreate. Closing
// it lets the test open it afresh.
void writeVersion(const std::string& path, int version) {
  auto db = runUntilComplete(Database::open(
      path, {.version = version, .onCreate = [version](SqlExecutor& ex) { buildVersion(ex, version); }}));
  runUntilComplete(db->close());
}

// Binary mode keeps the bytes as they are, so two snapshots are equal only if the file is. A file
// that cannot be opened gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using LocalDatabaseTest = LocalStoreTest;

TEST_F(LocalDatabaseTest, ANewFileHasVersionTenAndExactlyTheTablesAndIndexes) {
  auto db = openLocal();
  ASSERT_TRUE(db);
  EXPECT_EQ(userVersion(*db), 10);
  auto tables =
      namesOf(sql("SELECT name FROM sqlite_master WHERE type = "
                  "'table' AND name NOT LIKE 'sqlite_%'"));
  // SQLite makes indexes of its own for text primary keys, named sqlite_autoindex_ and so on. The
  // filter keeps them out, or they would appear as unexpected names.
  auto indexes =
      namesOf(sql("SELECT name FROM sqlite_master WHERE type = "
                  "'index' AND name NOT LIKE 'sqlite_%'"));
  EXPECT_EQ(tables, kTables);
  EXPECT_EQ(indexes, kIndexes);
  // The set comparisons above already cover the names. The counts also hold the hand-written lists
  // to a known size, so adding a table means changing this number on purpose.
  EXPECT_EQ(tables.size(), 25u);   // the 22 of the schema, the retry state and both kinds of create attempts
  EXPECT_EQ(indexes.size(), 56u);  // 36 of the schema, one of each owned table's owner-less rows

  // A second initialize keeps the same connection.
  runUntilComplete(LocalDatabase::initialize());
  // The pointers are compared, so an initialize that opened the same file again would fail here.
  // Code that holds the earlier pointer depends on this.
  EXPECT_EQ(LocalDatabase::databaseIfReady(), db);
  EXPECT_TRUE(runUntilComplete(LocalDatabase::ensureInitialized()));
}

TEST_F(LocalDatabaseTest, EveryEarlierVersionUpgradesToTheNewSchemaWithItsRows) {
  // A new file is compared with the expected columns first. If the hand-written schema and the
  // creation code disagree, that shows here, before any upgrade is involved.
  const auto expected = expectedColumns();
  auto fresh = openLocal();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(columnsOf(*fresh), expected);
  // LocalDatabase keeps an open connection and would go on using it. It has to be closed before
  // the loop removes the file, or openLocal() would hand back the old database.
  runUntilComplete(LocalDatabase::closeForTesting());

  for (int version = 1; version <= 9; ++version) {
    SCOPED_TRACE("from version " + std::to_string(version));
    // The previous round left a version 10 file at this path. With it in place writeVersion()
    // would not get to build the old schema.
    fs::remove(databasePath());
    writeVersion(databasePath(), version);
    auto db = openLocal();
    ASSERT_TRUE(db);
    EXPECT_EQ(userVersion(*db), 10);
    EXPECT_EQ(namesOf(sql("SELECT name FROM sqlite_master WHERE type = 'table' "
                          "AND name NOT LIKE 'sqlite_%'")),
              kTables);
    EXPECT_EQ(namesOf(sql("SELECT name FROM sqlite_master WHERE type = 'index' "
                          "AND name NOT LIKE 'sqlite_%'")),
              kIndexes);
    // Columns added by ALTER TABLE stand at the end of their table, but the sets ignore position,
    // so an upgraded file has to equal a new one in everything else: type, nullability, default
    // and key.
    EXPECT_EQ(columnsOf(*db), expected);
    // The row was inserted without a status. Files older than version 6 get the column by ALTER
    // TABLE, and SQLite then shows its default in existing rows, hence 'active'; logo_url has no
    // default and reads as NULL.
    auto farm = sql("SELECT id, server_id, name, sync_status, status, logo_url FROM farms");
    ASSERT_EQ(farm.size(), 1u);
    EXPECT_EQ(farm[0], (Row{{"id", "farm-1"},
                            {"server_id", 7},
                            {"name", "Old farm"},
                            {"sync_status", "synced"},
                            {"status", "active"},
                            {"logo_url", nullptr}}));
    EXPECT_EQ(sql("SELECT title FROM knowledge_requests").at(0)["title"], "Why?");
    runUntilComplete(LocalDatabase::closeForTesting());
  }
}

TEST_F(LocalDatabaseTest, AFileOfANewerVersionIsLeftUntouchedAndTheAppRunsWithoutIt) {
  {
    // The file is made outside LocalDatabase, one version above the 10 this code knows. The block
    // closes the connection before the snapshot of the bytes is taken.
    auto db = runUntilComplete(Database::open(databasePath()));
    runUntilComplete(db->rawExecute("CREATE TABLE future (x TEXT)"));
    runUntilComplete(db->rawExecute("PRAGMA user_version = 11"));
    runUntilComplete(db->close());
  }
  const auto before = fileBytes(databasePath());

  // Initializing does not throw in this case. The failure shows in isReady(), in the null pointer
  // and in lastError(), so the app can go on without local storage.
  runUntilComplete(LocalDatabase::initialize());
  EXPECT_FALSE(LocalDatabase::isReady());
  EXPECT_EQ(LocalDatabase::databaseIfReady(), nullptr);
  ASSERT_TRUE(LocalDatabase::lastError());
  EXPECT_NE(LocalDatabase::lastError()->find("version 11"), std::string::npos);
  try {
    // Asking for the database as if it were there is treated as a programming error: a logic_error
    // whose text ends with the reason kept in lastError(), in brackets.
    LocalDatabase::database();
    ADD_FAILURE() << "database() did not throw";
  } catch (const std::logic_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Database not initialized. Call LocalDatabase.initialize() first. (" + *LocalDatabase::lastError() + ")");
  }
  // A second attempt gives the same result, and the byte comparison that follows covers both
  // attempts.
  EXPECT_FALSE(runUntilComplete(LocalDatabase::ensureInitialized()));
  EXPECT_EQ(fileBytes(databasePath()), before);
  // A -wal file appears beside a database once it is used in write-ahead mode, so its absence
  // shows that the file was not switched to that mode and left so.
  EXPECT_FALSE(fs::exists(databasePath() + "-wal"));

  auto db = runUntilComplete(Database::open(databasePath()));
  EXPECT_EQ(userVersion(*db), 11);
  runUntilComplete(db->close());
}

// A new file's tables come from the entities: made before they are handed
// over, it would be at version 10 without them for good.
TEST_F(LocalDatabaseTest, NoFileIsMadeBeforeTheEntitiesAreHandedOver) {
  // With the registry emptied, initializing has to stop before it touches the disk. The check that
  // no file exists matters more than the error text, since a file stamped as version 10 would not
  // be given its tables later.
  forgetOfflineEntitiesForTesting();
  runUntilComplete(LocalDatabase::initialize());
  EXPECT_FALSE(LocalDatabase::isReady());
  EXPECT_NE(LocalDatabase::lastError().value_or("").find("offline entities"), std::string::npos);
  EXPECT_FALSE(fs::exists(databasePath()));

  installApplicationOfflineRegistry();
  // The earlier failure is not final: once the entities are registered, the next call tries again
  // and builds the file with its tables.
  EXPECT_TRUE(runUntilComplete(LocalDatabase::ensureInitialized()));
  EXPECT_EQ(sql("SELECT name FROM sqlite_master WHERE name = 'farms'").size(), 1u);
}

TEST_F(LocalDatabaseTest, AnUnusableDirectoryLeavesTheDatabaseAbsentUntilItCanOpen) {
  // An ordinary file takes the place of the parent directory, so no directory can be made below
  // it. This fails for every user, where a permission test would not fail for root.
  const auto blocker = dir_ / "not-a-directory";
  std::ofstream(blocker) << "x";
  setenv("QH_DATABASE_DIR", (blocker / "db").c_str(), 1);
  runUntilComplete(LocalDatabase::initialize());
  EXPECT_FALSE(LocalDatabase::isReady());
  EXPECT_TRUE(LocalDatabase::lastError());
  EXPECT_THROW(LocalDatabase::database(), std::logic_error);

  // The directory is looked up again on each attempt, so correcting the variable is enough. The
  // error kept from the first attempt must be cleared by the success.
  setenv("QH_DATABASE_DIR", dir_.c_str(), 1);
  EXPECT_TRUE(runUntilComplete(LocalDatabase::ensureInitialized()));
  EXPECT_FALSE(LocalDatabase::lastError());
}

TEST_F(LocalDatabaseTest, AProcessKilledInsideAMigrationLeavesTheOldVersion) {
  // Version 5 is the last one without farm_type and status, so its next step is the one that
  // alters farms.
  writeVersion(databasePath(), 5);
  // The kill has to hit a process other than the one running the test. writeVersion() has closed
  // its connection by now, which matters because SQLite connections must not be carried across a
  // fork.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Killed after the farms columns were added, before the commit.
    LocalDatabase::setUpgradeStepHookForTesting([](int step) {
      // SIGKILL cannot be caught, so no destructor, rollback or close runs in the child. The file
      // is left just as a sudden end of the app would leave it.
      if (step == 5) raise(SIGKILL);
    });
    runUntilComplete(LocalDatabase::initialize());
    // _exit skips the test framework's own shutdown in the child. If the hook does not fire, the
    // child ends normally, WIFSIGNALED is false and the parent reports the failure.
    _exit(0);  // not reached when the hook ran
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  {
    // Opened directly and without a target version, so no upgrade runs and the checks see what the
    // killed process left behind.
    auto db = runUntilComplete(Database::open(databasePath()));
    EXPECT_EQ(userVersion(*db), 5);
    EXPECT_EQ(runUntilComplete(db->rawQuery("SELECT name FROM farms")).at(0)["name"], "Old farm");
    auto columns = namesOf(runUntilComplete(db->rawQuery("PRAGMA table_info(farms)")));
    // The column had been added when the process died, yet it is not there: the change and the
    // version number are committed together or not at all.
    EXPECT_FALSE(columns.count("farm_type"));
    runUntilComplete(db->close());
  }
  // The interrupted upgrade can simply be started again, and from version 5 it now runs through to
  // 10.
  auto db = openLocal();
  ASSERT_TRUE(db);
  EXPECT_EQ(userVersion(*db), 10);
}

TEST_F(LocalDatabaseTest, ColumnAdditionsRunAnyNumberOfTimesAndRefuseOddNames) {
  auto db = openLocal();
  ASSERT_TRUE(db);
  // The column exists in a new file already, so even the first call finds nothing to do. Running
  // all the steps from 1 to 10 again matters because a step may meet tables that were created in
  // their present form.
  auto twice = [](SqlExecutor& ex) {
    local_schema::addColumnIfMissing(ex, "knowledge_requests", "payload_json");
    local_schema::addColumnIfMissing(ex, "knowledge_requests", "payload_json");
    local_schema::onUpgrade(ex, 1,
                            10);  // every step again over a complete schema
  };
  runUntilComplete(db->transaction(twice));
  auto columns = sql("PRAGMA table_info(knowledge_requests)");
  // table_info returns one row for each column, so a count of 1 means that the repeated calls
  // neither duplicated the column nor removed it.
  EXPECT_EQ(std::count_if(columns.begin(), columns.end(), [](const Row& c) { return c["name"] == "payload_json"; }), 1);
  auto toEach = [](SqlExecutor& ex) {
    // The list mixes a table that has the column with farms, which does not, so the call has to
    // decide for each table by itself. Had it tried both, the duplicate in knowledge_requests
    // would have thrown.
    local_schema::addColumnToEachMissingIt(ex, {"knowledge_requests", "farms"}, "payload_json",
                                           local_schema::ColumnType::Text);
  };
  runUntilComplete(db->transaction(toEach));
  columns = sql("PRAGMA table_info(knowledge_requests)");
  EXPECT_EQ(std::count_if(columns.begin(), columns.end(), [](const Row& c) { return c["name"] == "payload_json"; }), 1);
  // Table names cannot be bound as parameters in SQL, so they end up in the statement's text. A
  // name that is not a plain identifier has to be refused with an error.
  auto hostile = [](SqlExecutor& ex) { local_schema::addColumnIfMissing(ex, "farms; DROP TABLE farms", "x"); };
  EXPECT_THROW(runUntilComplete(db->transaction(hostile)), platform::sqlite::SqliteError);
  // The query succeeds only if farms still exists. The count is 0 because this test adds no rows.
  EXPECT_EQ(sql("SELECT COUNT(*) AS n FROM farms").at(0)["n"], 0);
}

}  // namespace
}  // namespace hub::offline::testing
