#include "core/offline/local_schema.h"

#include <algorithm>
#include <iterator>

#include "platform/sqlite/sql_executor.h"
#include "platform/sqlite/sqlite_error.h"

namespace hub::offline::local_schema {

namespace {

// Every synced entity table starts with the local key and the server key and
// ends with the same seven columns of synchronisation state.
constexpr const char* kKeyHead = "id TEXT PRIMARY KEY, server_id INTEGER, ";
constexpr const char* kSyncTail =
    "sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT "
    "NULL DEFAULT 1, "
    "server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER "
    "NOT NULL, deleted_at INTEGER, "
    "conflict_data TEXT";

void createEntityTable(SqlExecutor& ex, const char* table, const char* columns, const char* constraints = nullptr,
                       const char* parentColumns = nullptr) {
  std::string sql;
  sql.reserve(512);
  sql.append("CREATE TABLE IF NOT EXISTS ").append(table).append(" (").append(kKeyHead);
  if (parentColumns) sql.append(parentColumns);
  sql.append(columns).append(", ").append(kSyncTail);
  if (constraints) sql.append(", ").append(constraints);
  sql.append(")");
  ex.rawExecute(sql);
}

// A child record of a collaboration names its parent by both keys.
void createCollaborationChildTable(SqlExecutor& ex, const char* table, const char* columns) {
  createEntityTable(ex, table, columns, nullptr, "collaboration_local_id TEXT, collaboration_server_id INTEGER, ");
}

void createIndex(SqlExecutor& ex, const std::string& name, const char* table, const char* columns) {
  ex.rawExecute("CREATE INDEX IF NOT EXISTS " + name + " ON " + table + "(" + columns + ")");
}

// What the push looks rows up by: their state, and the server's id.
void createSyncIndexes(SqlExecutor& ex, const std::string& table) {
  createIndex(ex, "idx_" + table + "_sync_status", table.c_str(), "sync_status");
  createIndex(ex, "idx_" + table + "_server_id", table.c_str(), "server_id");
}

// A child table's: its state, and its collaboration's server id.
void createChildIndexes(SqlExecutor& ex, const std::string& prefix, const char* table) {
  createIndex(ex, "idx_" + prefix + "_sync_status", table, "sync_status");
  createIndex(ex, "idx_" + prefix + "_collab_server", table, "collaboration_server_id");
}

bool hasColumn(SqlExecutor& ex, const std::string& table, const std::string& column) {
  for (const auto& row : ex.rawQuery("PRAGMA table_info(" + table + ")"))
    if (row.value("name", "") == column) return true;
  return false;
}

}  // namespace

void createTables(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS sync_metadata (id INTEGER PRIMARY "
      "KEY AUTOINCREMENT, entity_type TEXT NOT NULL, "
      "last_sync_at INTEGER, last_sync_status TEXT, sync_error TEXT, "
      "created_at INTEGER NOT NULL, "
      "updated_at INTEGER NOT NULL)");
  createEntityTable(ex, "farms",
                    "name TEXT NOT NULL, description TEXT, location TEXT, "
                    "latitude REAL, longitude REAL, "
                    "total_area REAL, farm_type TEXT, status TEXT DEFAULT "
                    "'active', logo_url TEXT");
  // The relation is recorded only; foreign-key enforcement stays off.
  createEntityTable(ex, "farm_logs",
                    "farm_id TEXT NOT NULL, log_type TEXT NOT NULL, log_date INTEGER NOT "
                    "NULL, notes TEXT, data TEXT",
                    "FOREIGN KEY (farm_id) REFERENCES farms(id) ON DELETE CASCADE");
  createEntityTable(ex, "products",
                    "name TEXT NOT NULL, description TEXT, price_per_unit REAL "
                    "NOT NULL, quantity_available REAL "
                    "NOT NULL, unit TEXT NOT NULL, min_order_quantity REAL NOT "
                    "NULL, farm_id INTEGER, "
                    "status TEXT DEFAULT 'draft'");
  createEntityTable(ex, "messages",
                    "room_id TEXT NOT NULL, content TEXT NOT NULL, message_type TEXT DEFAULT "
                    "'text', "
                    "sender_id INTEGER NOT NULL, delivery_status TEXT DEFAULT 'queued'");
  createEntityTable(ex, "knowledge_requests",
                    "title TEXT NOT NULL, description TEXT NOT NULL, category_id INTEGER, "
                    "status TEXT DEFAULT 'draft', payload_json TEXT");
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS sync_logs (id INTEGER PRIMARY KEY "
      "AUTOINCREMENT, entity_type TEXT NOT NULL, "
      "entity_id TEXT NOT NULL, action TEXT NOT NULL, status TEXT "
      "NOT NULL, error_message TEXT, "
      "retry_count INTEGER DEFAULT 0, created_at INTEGER NOT NULL)");
}

void createIndexes(SqlExecutor& ex) {
  createSyncIndexes(ex, "farms");
  createIndex(ex, "idx_farm_logs_farm_id", "farm_logs", "farm_id");
  createIndex(ex, "idx_farm_logs_sync_status", "farm_logs", "sync_status");
  createSyncIndexes(ex, "products");
  createIndex(ex, "idx_messages_room_id", "messages", "room_id");
  createIndex(ex, "idx_messages_sync_status", "messages", "sync_status");
  createIndex(ex, "idx_knowledge_requests_sync_status", "knowledge_requests", "sync_status");
  createIndex(ex, "idx_sync_logs_entity", "sync_logs", "entity_type, entity_id");
}

void createCollaborationTables(SqlExecutor& ex) {
  createEntityTable(ex, "collaborations",
                    "name TEXT NOT NULL, purpose TEXT NOT NULL, status TEXT "
                    "NOT NULL DEFAULT 'active', "
                    "distribution_mode TEXT NOT NULL DEFAULT 'proportional', "
                    "currency TEXT NOT NULL DEFAULT 'MWK'");
  createCollaborationChildTable(ex, "collaboration_contributions",
                                "contribution_type TEXT NOT NULL, quantity "
                                "REAL, unit TEXT, value_amount REAL NOT NULL, "
                                "notes TEXT, contributed_at INTEGER");
  createCollaborationChildTable(ex, "collaboration_sales",
                                "description TEXT NOT NULL, total_revenue REAL "
                                "NOT NULL, external_reference TEXT, "
                                "sold_at INTEGER");
  createCollaborationChildTable(ex, "collaboration_expenses",
                                "expense_type TEXT NOT NULL, amount REAL NOT "
                                "NULL, notes TEXT, incurred_at INTEGER");
  createCollaborationChildTable(ex, "collaboration_hatch_records",
                                "chicks_hatched INTEGER NOT NULL, notes TEXT, record_date INTEGER");
  createCollaborationChildTable(ex, "collaboration_loss_records",
                                "item_type TEXT NOT NULL, quantity REAL, value_amount REAL, notes TEXT, "
                                "record_date INTEGER");
  createCollaborationChildTable(ex, "collaboration_payouts",
                                "user_id INTEGER NOT NULL, amount REAL NOT "
                                "NULL, notes TEXT, paid_at INTEGER");
  createCollaborationManualDistributionTable(ex);
}

void createCollaborationIndexes(SqlExecutor& ex) {
  createSyncIndexes(ex, "collaborations");
  createChildIndexes(ex, "collab_contrib", "collaboration_contributions");
  createChildIndexes(ex, "collab_sales", "collaboration_sales");
  createChildIndexes(ex, "collab_exp", "collaboration_expenses");
  createChildIndexes(ex, "collab_hatch", "collaboration_hatch_records");
  createChildIndexes(ex, "collab_loss", "collaboration_loss_records");
  createChildIndexes(ex, "collab_payout", "collaboration_payouts");
  createCollaborationManualDistributionIndexes(ex);
}

void createCollaborationManualDistributionTable(SqlExecutor& ex) {
  createCollaborationChildTable(ex, "collaboration_manual_distributions", "items_json TEXT NOT NULL");
}

void createCollaborationManualDistributionIndexes(SqlExecutor& ex) {
  createChildIndexes(ex, "collab_manual_dist", "collaboration_manual_distributions");
}

void createAiCacheTables(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS daily_farm_logs (server_id INTEGER "
      "PRIMARY KEY, farm_server_id INTEGER NOT NULL, "
      "group_id INTEGER, group_name TEXT, log_date INTEGER NOT NULL, "
      "eggs_collected INTEGER DEFAULT 0, "
      "eggs_broken INTEGER DEFAULT 0, eggs_sold INTEGER DEFAULT 0, "
      "eggs_stored INTEGER DEFAULT 0, "
      "egg_size_s INTEGER DEFAULT 0, egg_size_m INTEGER DEFAULT 0, "
      "egg_size_l INTEGER DEFAULT 0, "
      "egg_size_xl INTEGER DEFAULT 0, egg_price_s_mwk REAL, "
      "egg_price_m_mwk REAL, egg_price_l_mwk REAL, "
      "egg_price_xl_mwk REAL, feed_quantity REAL DEFAULT 0, "
      "feed_cost_per_unit REAL, "
      "mortality_count INTEGER DEFAULT 0, notes TEXT, payload_json "
      "TEXT, cached_at INTEGER NOT NULL)");
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS ai_pack_downloads (pack_id TEXT "
      "PRIMARY KEY, version TEXT NOT NULL, "
      "status TEXT NOT NULL DEFAULT 'pending', bytes_downloaded "
      "INTEGER DEFAULT 0, total_bytes INTEGER, "
      "local_path TEXT, checksum TEXT, installed_at INTEGER, "
      "updated_at INTEGER NOT NULL)");
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS price_board_cache (server_id "
      "INTEGER PRIMARY KEY, category_id INTEGER, "
      "price_per_unit REAL NOT NULL, region TEXT, unit TEXT, "
      "payload_json TEXT, cached_at INTEGER NOT NULL)");
}

void createAiCacheIndexes(SqlExecutor& ex) {
  createIndex(ex, "idx_daily_farm_logs_farm", "daily_farm_logs", "farm_server_id");
  createIndex(ex, "idx_daily_farm_logs_date", "daily_farm_logs", "log_date");
  createIndex(ex, "idx_price_board_category", "price_board_cache", "category_id");
}

void createHealthScanHistoryTable(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS health_scan_history (id TEXT "
      "PRIMARY KEY, farm_server_id INTEGER NOT NULL, "
      "scan_type TEXT NOT NULL, condition_id TEXT NOT NULL, "
      "condition_title TEXT NOT NULL, confidence REAL NOT NULL, "
      "image_path TEXT, used_tflite INTEGER NOT NULL DEFAULT 0, "
      "used_follow_up_questions INTEGER NOT NULL DEFAULT 0, "
      "used_farm_logs INTEGER NOT NULL DEFAULT 0, assessment_json "
      "TEXT NOT NULL, scanned_at INTEGER NOT NULL)");
}

void createHealthScanHistoryIndexes(SqlExecutor& ex) {
  createIndex(ex, "idx_health_scan_history_farm", "health_scan_history", "farm_server_id");
  createIndex(ex, "idx_health_scan_history_date", "health_scan_history", "scanned_at");
}

void migrateFarmsV6(SqlExecutor& ex) {
  // Guarded like every other column addition, so a file whose farms table
  // already has the columns upgrades instead of failing on a duplicate.
  if (!hasColumn(ex, "farms", "farm_type")) ex.rawExecute("ALTER TABLE farms ADD COLUMN farm_type TEXT");
  if (!hasColumn(ex, "farms", "status")) ex.rawExecute("ALTER TABLE farms ADD COLUMN status TEXT DEFAULT 'active'");
}

void createCrmTables(SqlExecutor& ex) {
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS crm_leads (id TEXT PRIMARY KEY, "
      "server_id INTEGER, name TEXT NOT NULL, "
      "contact_phone TEXT, contact_email TEXT, stage TEXT NOT NULL "
      "DEFAULT 'new', priority TEXT DEFAULT 'normal', "
      "notes TEXT, payload_json TEXT, sync_status TEXT NOT NULL "
      "DEFAULT 'pending', "
      "local_version INTEGER NOT NULL DEFAULT 1, server_version "
      "INTEGER, conflict_data TEXT, "
      "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
      "deleted_at INTEGER)");
  ex.rawExecute(
      "CREATE TABLE IF NOT EXISTS crm_activities (id TEXT PRIMARY "
      "KEY, server_id INTEGER, lead_server_id INTEGER, "
      "lead_local_id TEXT, activity_type TEXT NOT NULL DEFAULT "
      "'note', summary TEXT NOT NULL, payload_json TEXT, "
      "sync_status TEXT NOT NULL DEFAULT 'pending', local_version "
      "INTEGER NOT NULL DEFAULT 1, "
      "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL)");
}

void createCrmIndexes(SqlExecutor& ex) {
  createSyncIndexes(ex, "crm_leads");
  createIndex(ex, "idx_crm_activities_sync_status", "crm_activities", "sync_status");
}

void createDailyFarmLogOutboxTable(SqlExecutor& ex) {
  createEntityTable(ex, "daily_farm_log_outbox",
                    "farm_server_id INTEGER NOT NULL, group_id INTEGER, "
                    "log_date INTEGER NOT NULL, "
                    "payload_json TEXT NOT NULL");
  createIndex(ex, "idx_daily_log_outbox_sync", "daily_farm_log_outbox", "sync_status");
  createIndex(ex, "idx_daily_log_outbox_farm", "daily_farm_log_outbox", "farm_server_id");
}

void addColumnIfMissing(SqlExecutor& ex, const std::string& table, const std::string& column, ColumnType type) {
  platform::sqlite::requireIdentifier(table);
  platform::sqlite::requireIdentifier(column);
  if (hasColumn(ex, table, column)) return;
  ex.rawExecute("ALTER TABLE " + table + " ADD COLUMN " + column +
                (type == ColumnType::Integer ? " INTEGER" : " TEXT"));
}

void onCreate(SqlExecutor& ex) {
  createTables(ex);
  createCollaborationTables(ex);
  createAiCacheTables(ex);
  createAiCacheIndexes(ex);
  createHealthScanHistoryTable(ex);
  createHealthScanHistoryIndexes(ex);
  createCrmTables(ex);
  createIndexes(ex);
  createCollaborationIndexes(ex);
  createCrmIndexes(ex);
  createDailyFarmLogOutboxTable(ex);
}

void onUpgrade(SqlExecutor& ex, int oldVersion, int newVersion, const std::function<void(int step)>& afterStep) {
  // Step N brings a file at version N to version N + 1.
  using Step = void (*)(SqlExecutor&);
  static constexpr Step kSteps[] = {
      [](SqlExecutor& ex) {
        createCollaborationTables(ex);
        createCollaborationIndexes(ex);
      },
      [](SqlExecutor& ex) {
        createCollaborationManualDistributionTable(ex);
        createCollaborationManualDistributionIndexes(ex);
      },
      [](SqlExecutor& ex) {
        createAiCacheTables(ex);
        createAiCacheIndexes(ex);
      },
      [](SqlExecutor& ex) {
        createHealthScanHistoryTable(ex);
        createHealthScanHistoryIndexes(ex);
      },
      migrateFarmsV6,
      [](SqlExecutor& ex) {
        createCrmTables(ex);
        createCrmIndexes(ex);
      },
      [](SqlExecutor& ex) { addColumnIfMissing(ex, "crm_leads", "conflict_data"); },
      [](SqlExecutor& ex) {
        createDailyFarmLogOutboxTable(ex);
        addColumnIfMissing(ex, "knowledge_requests", "payload_json");
      },
      [](SqlExecutor& ex) {
        addColumnIfMissing(ex, "farms", "logo_url");
        addColumnIfMissing(ex, "knowledge_requests", "payload_json");
      },
  };
  const int last = static_cast<int>(std::size(kSteps));
  for (int step = std::max(oldVersion, 1); step <= last; ++step) {
    kSteps[step - 1](ex);
    if (afterStep) afterStep(step);
  }
}

}  // namespace hub::offline::local_schema
