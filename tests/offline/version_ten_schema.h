/*
 * Holds the expected schema as two compile-time lists of rows shaped like those of sqlite_master,
 * for comparison with a real database. kVersionTenSchema has 58 objects, 22 tables and 36 indexes;
 * kAddedAfterOpen has 23 more, 3 tables and 20 partial indexes. A file that has been opened is
 * thus expected to hold all 81, while a version-10 file of the earlier app starts with the 58. The
 * 20 partial indexes pair one for one with the tables that have an owner_user_id column: of the 22
 * tables only ai_pack_downloads and price_board_cache have none.
 */
#pragma once
// sqlite_master of a new local database as the app wrote it before entities
// were declared (its type, name, table and SQL, in name order): a new file
// and an upgraded one must keep matching it, plus the device's bookkeeping
// that every open adds where missing (kAddedAfterOpen), which a version-10
// file of the earlier app lacks.

#include <array>

namespace hub::offline::testing {

// One expected row of sqlite_master. It is an aggregate of plain pointers, so the lists can be
// constexpr, and the pointers refer to string literals that live as long as the program. Compare
// the text and not the pointers: == on two of these members compares addresses, so turn one side
// into a std::string or std::string_view first. The entries fill the members by position and all
// four have the same type, so the compiler would not notice if two members changed places.
struct SchemaObject {
  // Either "table" or "index" here; SQLite also knows "view" and "trigger", which neither list
  // contains. The first list is sorted by name and not by this member, so its indexes stand in the
  // middle of the tables, between health_scan_history and knowledge_requests. The second list puts
  // its three tables first and is not in name order, so the two lists joined together must be
  // sorted again before they are compared row by row with a query ordered by name.
  const char* type;
  // Unique within each list, as SQLite lets no table and index of one database share a name. The
  // order is by byte value, which is SQLite's default for text: the underscore comes before the
  // lower-case letters, so collaboration_sales precedes collaborations and daily_farm_log_outbox
  // precedes daily_farm_logs. A sort that follows a language's rules may place these differently.
  // A new entry in the first list has to go where this order puts it.
  const char* name;
  // The tbl_name column of sqlite_master: for a table its own name again, for an index the table
  // it belongs to. Take the table from here and not from the index name, which may shorten it:
  // idx_daily_log_outbox_farm is on daily_farm_log_outbox, and idx_collab_exp_sync_status is on
  // collaboration_expenses. SQLite drops the indexes of a table together with it, so an upgrade
  // step that rebuilds a table by copying and dropping the old one must create each index listed
  // for it again.
  const char* table;
  // The statement as SQLite keeps it, on one line. The compiler joins the neighbouring literals,
  // so the line breaks here mean nothing but the space at the end of a piece does: "DEFAULT " and
  // "'pending'" give DEFAULT 'pending'. SQLite keeps the column list as it was written, so a
  // statement with the same meaning but other spacing, letter case or column order does not match
  // as text. IF NOT EXISTS is not kept, which is why no entry shows it even where an object is
  // created only if missing.
  const char* sql;
};

// The size must follow the entries: one too many does not compile, but one too few leaves a last
// row of null pointers. SQLite's own objects are not listed, namely the sqlite_autoindex entries
// behind the TEXT primary keys and the sqlite_sequence table that AUTOINCREMENT brings, so a
// comparison has to skip names that begin with sqlite_. Sixteen tables carry sync_status with the
// default 'pending' and an index on it; of these only crm_activities lacks server_version,
// deleted_at and conflict_data. The one declared foreign key is in farm_logs, and its cascade
// works only on connections with foreign_keys switched on.
inline constexpr std::array<SchemaObject, 58> kVersionTenSchema = {{
    {"table", "ai_pack_downloads", "ai_pack_downloads",
     "CREATE TABLE ai_pack_downloads (pack_id TEXT PRIMARY KEY, version TEXT NOT NULL, status TEXT NOT NULL DEFAULT "
     "'pending', bytes_downloaded INTEGER DEFAULT 0, total_bytes INTEGER, local_path TEXT, checksum TEXT, installed_at "
     "INTEGER, updated_at INTEGER NOT NULL)"},
    {"table", "collaboration_contributions", "collaboration_contributions",
     "CREATE TABLE collaboration_contributions (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id TEXT, "
     "collaboration_server_id INTEGER, contribution_type TEXT NOT NULL, quantity REAL, unit TEXT, value_amount REAL "
     "NOT NULL, notes TEXT, contributed_at INTEGER, sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER "
     "NOT NULL DEFAULT 1, server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at "
     "INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "collaboration_expenses", "collaboration_expenses",
     "CREATE TABLE collaboration_expenses (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id TEXT, "
     "collaboration_server_id INTEGER, expense_type TEXT NOT NULL, amount REAL NOT NULL, notes TEXT, incurred_at "
     "INTEGER, sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version "
     "INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, "
     "owner_user_id INTEGER)"},
    {"table", "collaboration_hatch_records", "collaboration_hatch_records",
     "CREATE TABLE collaboration_hatch_records (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id TEXT, "
     "collaboration_server_id INTEGER, chicks_hatched INTEGER NOT NULL, notes TEXT, record_date INTEGER, sync_status "
     "TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at "
     "INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "collaboration_loss_records", "collaboration_loss_records",
     "CREATE TABLE collaboration_loss_records (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id TEXT, "
     "collaboration_server_id INTEGER, item_type TEXT NOT NULL, quantity REAL, value_amount REAL, notes TEXT, "
     "record_date INTEGER, sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, "
     "server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, "
     "conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "collaboration_manual_distributions", "collaboration_manual_distributions",
     "CREATE TABLE collaboration_manual_distributions (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id "
     "TEXT, collaboration_server_id INTEGER, items_json TEXT NOT NULL, sync_status TEXT NOT NULL DEFAULT 'pending', "
     "local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at INTEGER NOT NULL, updated_at "
     "INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "collaboration_payouts", "collaboration_payouts",
     "CREATE TABLE collaboration_payouts (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id TEXT, "
     "collaboration_server_id INTEGER, user_id INTEGER NOT NULL, amount REAL NOT NULL, notes TEXT, paid_at INTEGER, "
     "sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, "
     "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id "
     "INTEGER)"},
    {"table", "collaboration_sales", "collaboration_sales",
     "CREATE TABLE collaboration_sales (id TEXT PRIMARY KEY, server_id INTEGER, collaboration_local_id TEXT, "
     "collaboration_server_id INTEGER, description TEXT NOT NULL, total_revenue REAL NOT NULL, external_reference "
     "TEXT, sold_at INTEGER, sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, "
     "server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, "
     "conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "collaborations", "collaborations",
     "CREATE TABLE collaborations (id TEXT PRIMARY KEY, server_id INTEGER, name TEXT NOT NULL, purpose TEXT NOT NULL, "
     "status TEXT NOT NULL DEFAULT 'active', distribution_mode TEXT NOT NULL DEFAULT 'proportional', currency TEXT NOT "
     "NULL DEFAULT 'MWK', sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, "
     "server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, "
     "conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "crm_activities", "crm_activities",
     "CREATE TABLE crm_activities (id TEXT PRIMARY KEY, server_id INTEGER, lead_server_id INTEGER, lead_local_id TEXT, "
     "activity_type TEXT NOT NULL DEFAULT 'note', summary TEXT NOT NULL, payload_json TEXT, sync_status TEXT NOT NULL "
     "DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, updated_at INTEGER NOT "
     "NULL, owner_user_id INTEGER)"},
    {"table", "crm_leads", "crm_leads",
     "CREATE TABLE crm_leads (id TEXT PRIMARY KEY, server_id INTEGER, name TEXT NOT NULL, contact_phone TEXT, "
     "contact_email TEXT, stage TEXT NOT NULL DEFAULT 'new', priority TEXT DEFAULT 'normal', notes TEXT, payload_json "
     "TEXT, sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version "
     "INTEGER, conflict_data TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, "
     "owner_user_id INTEGER)"},
    {"table", "daily_farm_log_outbox", "daily_farm_log_outbox",
     "CREATE TABLE daily_farm_log_outbox (id TEXT PRIMARY KEY, server_id INTEGER, farm_server_id INTEGER NOT NULL, "
     "group_id INTEGER, log_date INTEGER NOT NULL, payload_json TEXT NOT NULL, sync_status TEXT NOT NULL DEFAULT "
     "'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at INTEGER NOT NULL, "
     "updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "daily_farm_logs", "daily_farm_logs",
     "CREATE TABLE daily_farm_logs (server_id INTEGER PRIMARY KEY, farm_server_id INTEGER NOT NULL, group_id INTEGER, "
     "group_name TEXT, log_date INTEGER NOT NULL, eggs_collected INTEGER DEFAULT 0, eggs_broken INTEGER DEFAULT 0, "
     "eggs_sold INTEGER DEFAULT 0, eggs_stored INTEGER DEFAULT 0, egg_size_s INTEGER DEFAULT 0, egg_size_m INTEGER "
     "DEFAULT 0, egg_size_l INTEGER DEFAULT 0, egg_size_xl INTEGER DEFAULT 0, egg_price_s_mwk REAL, egg_price_m_mwk "
     "REAL, egg_price_l_mwk REAL, egg_price_xl_mwk REAL, feed_quantity REAL DEFAULT 0, feed_cost_per_unit REAL, "
     "mortality_count INTEGER DEFAULT 0, notes TEXT, payload_json TEXT, cached_at INTEGER NOT NULL, owner_user_id "
     "INTEGER)"},
    {"table", "farm_logs", "farm_logs",
     "CREATE TABLE farm_logs (id TEXT PRIMARY KEY, server_id INTEGER, farm_id TEXT NOT NULL, log_type TEXT NOT NULL, "
     "log_date INTEGER NOT NULL, notes TEXT, data TEXT, sync_status TEXT NOT NULL DEFAULT 'pending', local_version "
     "INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
     "deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER, FOREIGN KEY (farm_id) REFERENCES farms(id) ON "
     "DELETE CASCADE)"},
    {"table", "farms", "farms",
     "CREATE TABLE farms (id TEXT PRIMARY KEY, server_id INTEGER, name TEXT NOT NULL, description TEXT, location TEXT, "
     "latitude REAL, longitude REAL, total_area REAL, farm_type TEXT, status TEXT DEFAULT 'active', logo_url TEXT, "
     "sync_status TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, "
     "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id "
     "INTEGER)"},
    {"table", "health_scan_history", "health_scan_history",
     "CREATE TABLE health_scan_history (id TEXT PRIMARY KEY, farm_server_id INTEGER NOT NULL, scan_type TEXT NOT NULL, "
     "condition_id TEXT NOT NULL, condition_title TEXT NOT NULL, confidence REAL NOT NULL, image_path TEXT, "
     "used_tflite INTEGER NOT NULL DEFAULT 0, used_follow_up_questions INTEGER NOT NULL DEFAULT 0, used_farm_logs "
     "INTEGER NOT NULL DEFAULT 0, assessment_json TEXT NOT NULL, scanned_at INTEGER NOT NULL, owner_user_id INTEGER)"},
    {"index", "idx_collab_contrib_collab_server", "collaboration_contributions",
     "CREATE INDEX idx_collab_contrib_collab_server ON collaboration_contributions(collaboration_server_id)"},
    {"index", "idx_collab_contrib_sync_status", "collaboration_contributions",
     "CREATE INDEX idx_collab_contrib_sync_status ON collaboration_contributions(sync_status)"},
    {"index", "idx_collab_exp_collab_server", "collaboration_expenses",
     "CREATE INDEX idx_collab_exp_collab_server ON collaboration_expenses(collaboration_server_id)"},
    {"index", "idx_collab_exp_sync_status", "collaboration_expenses",
     "CREATE INDEX idx_collab_exp_sync_status ON collaboration_expenses(sync_status)"},
    {"index", "idx_collab_hatch_collab_server", "collaboration_hatch_records",
     "CREATE INDEX idx_collab_hatch_collab_server ON collaboration_hatch_records(collaboration_server_id)"},
    {"index", "idx_collab_hatch_sync_status", "collaboration_hatch_records",
     "CREATE INDEX idx_collab_hatch_sync_status ON collaboration_hatch_records(sync_status)"},
    {"index", "idx_collab_loss_collab_server", "collaboration_loss_records",
     "CREATE INDEX idx_collab_loss_collab_server ON collaboration_loss_records(collaboration_server_id)"},
    {"index", "idx_collab_loss_sync_status", "collaboration_loss_records",
     "CREATE INDEX idx_collab_loss_sync_status ON collaboration_loss_records(sync_status)"},
    {"index", "idx_collab_manual_dist_collab_server", "collaboration_manual_distributions",
     "CREATE INDEX idx_collab_manual_dist_collab_server ON "
     "collaboration_manual_distributions(collaboration_server_id)"},
    {"index", "idx_collab_manual_dist_sync_status", "collaboration_manual_distributions",
     "CREATE INDEX idx_collab_manual_dist_sync_status ON collaboration_manual_distributions(sync_status)"},
    {"index", "idx_collab_payout_collab_server", "collaboration_payouts",
     "CREATE INDEX idx_collab_payout_collab_server ON collaboration_payouts(collaboration_server_id)"},
    {"index", "idx_collab_payout_sync_status", "collaboration_payouts",
     "CREATE INDEX idx_collab_payout_sync_status ON collaboration_payouts(sync_status)"},
    {"index", "idx_collab_sales_collab_server", "collaboration_sales",
     "CREATE INDEX idx_collab_sales_collab_server ON collaboration_sales(collaboration_server_id)"},
    {"index", "idx_collab_sales_sync_status", "collaboration_sales",
     "CREATE INDEX idx_collab_sales_sync_status ON collaboration_sales(sync_status)"},
    {"index", "idx_collaborations_server_id", "collaborations",
     "CREATE INDEX idx_collaborations_server_id ON collaborations(server_id)"},
    {"index", "idx_collaborations_sync_status", "collaborations",
     "CREATE INDEX idx_collaborations_sync_status ON collaborations(sync_status)"},
    {"index", "idx_crm_activities_sync_status", "crm_activities",
     "CREATE INDEX idx_crm_activities_sync_status ON crm_activities(sync_status)"},
    {"index", "idx_crm_leads_server_id", "crm_leads", "CREATE INDEX idx_crm_leads_server_id ON crm_leads(server_id)"},
    {"index", "idx_crm_leads_sync_status", "crm_leads",
     "CREATE INDEX idx_crm_leads_sync_status ON crm_leads(sync_status)"},
    {"index", "idx_daily_farm_logs_date", "daily_farm_logs",
     "CREATE INDEX idx_daily_farm_logs_date ON daily_farm_logs(log_date)"},
    {"index", "idx_daily_farm_logs_farm", "daily_farm_logs",
     "CREATE INDEX idx_daily_farm_logs_farm ON daily_farm_logs(farm_server_id)"},
    {"index", "idx_daily_log_outbox_farm", "daily_farm_log_outbox",
     "CREATE INDEX idx_daily_log_outbox_farm ON daily_farm_log_outbox(farm_server_id)"},
    {"index", "idx_daily_log_outbox_sync", "daily_farm_log_outbox",
     "CREATE INDEX idx_daily_log_outbox_sync ON daily_farm_log_outbox(sync_status)"},
    {"index", "idx_farm_logs_farm_id", "farm_logs", "CREATE INDEX idx_farm_logs_farm_id ON farm_logs(farm_id)"},
    {"index", "idx_farm_logs_sync_status", "farm_logs",
     "CREATE INDEX idx_farm_logs_sync_status ON farm_logs(sync_status)"},
    {"index", "idx_farms_server_id", "farms", "CREATE INDEX idx_farms_server_id ON farms(server_id)"},
    {"index", "idx_farms_sync_status", "farms", "CREATE INDEX idx_farms_sync_status ON farms(sync_status)"},
    {"index", "idx_health_scan_history_date", "health_scan_history",
     "CREATE INDEX idx_health_scan_history_date ON health_scan_history(scanned_at)"},
    {"index", "idx_health_scan_history_farm", "health_scan_history",
     "CREATE INDEX idx_health_scan_history_farm ON health_scan_history(farm_server_id)"},
    {"index", "idx_knowledge_requests_sync_status", "knowledge_requests",
     "CREATE INDEX idx_knowledge_requests_sync_status ON knowledge_requests(sync_status)"},
    {"index", "idx_messages_room_id", "messages", "CREATE INDEX idx_messages_room_id ON messages(room_id)"},
    {"index", "idx_messages_sync_status", "messages", "CREATE INDEX idx_messages_sync_status ON messages(sync_status)"},
    {"index", "idx_price_board_category", "price_board_cache",
     "CREATE INDEX idx_price_board_category ON price_board_cache(category_id)"},
    {"index", "idx_products_server_id", "products", "CREATE INDEX idx_products_server_id ON products(server_id)"},
    {"index", "idx_products_sync_status", "products", "CREATE INDEX idx_products_sync_status ON products(sync_status)"},
    {"index", "idx_sync_logs_entity", "sync_logs",
     "CREATE INDEX idx_sync_logs_entity ON sync_logs(entity_type, entity_id)"},
    {"table", "knowledge_requests", "knowledge_requests",
     "CREATE TABLE knowledge_requests (id TEXT PRIMARY KEY, server_id INTEGER, title TEXT NOT NULL, description TEXT "
     "NOT NULL, category_id INTEGER, status TEXT DEFAULT 'draft', payload_json TEXT, sync_status TEXT NOT NULL DEFAULT "
     "'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at INTEGER NOT NULL, "
     "updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "messages", "messages",
     "CREATE TABLE messages (id TEXT PRIMARY KEY, server_id INTEGER, room_id TEXT NOT NULL, content TEXT NOT NULL, "
     "message_type TEXT DEFAULT 'text', sender_id INTEGER NOT NULL, delivery_status TEXT DEFAULT 'queued', sync_status "
     "TEXT NOT NULL DEFAULT 'pending', local_version INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at "
     "INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "price_board_cache", "price_board_cache",
     "CREATE TABLE price_board_cache (server_id INTEGER PRIMARY KEY, category_id INTEGER, price_per_unit REAL NOT "
     "NULL, region TEXT, unit TEXT, payload_json TEXT, cached_at INTEGER NOT NULL)"},
    {"table", "products", "products",
     "CREATE TABLE products (id TEXT PRIMARY KEY, server_id INTEGER, name TEXT NOT NULL, description TEXT, "
     "price_per_unit REAL NOT NULL, quantity_available REAL NOT NULL, unit TEXT NOT NULL, min_order_quantity REAL NOT "
     "NULL, farm_id INTEGER, status TEXT DEFAULT 'draft', sync_status TEXT NOT NULL DEFAULT 'pending', local_version "
     "INTEGER NOT NULL DEFAULT 1, server_version INTEGER, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
     "deleted_at INTEGER, conflict_data TEXT, owner_user_id INTEGER)"},
    {"table", "sync_logs", "sync_logs",
     "CREATE TABLE sync_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, entity_type TEXT NOT NULL, entity_id TEXT NOT "
     "NULL, action TEXT NOT NULL, status TEXT NOT NULL, error_message TEXT, retry_count INTEGER DEFAULT 0, created_at "
     "INTEGER NOT NULL, owner_user_id INTEGER)"},
    {"table", "sync_metadata", "sync_metadata",
     "CREATE TABLE sync_metadata (id INTEGER PRIMARY KEY AUTOINCREMENT, entity_type TEXT NOT NULL, last_sync_at "
     "INTEGER, last_sync_status TEXT, sync_error TEXT, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, "
     "owner_user_id INTEGER)"},
}};

// Created after every open, not by an upgrade step: the version of a stored
// file says nothing about it.
inline constexpr std::array<SchemaObject, 23> kAddedAfterOpen = {{
    {"table", "online_create_attempts", "online_create_attempts",
     "CREATE TABLE online_create_attempts (create_key TEXT PRIMARY KEY, idempotency_key TEXT NOT NULL, first_sent_at "
     "INTEGER NOT NULL, sent_json TEXT NOT NULL)"},
    {"table", "sync_create_attempts", "sync_create_attempts",
     "CREATE TABLE sync_create_attempts (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, first_sent_at INTEGER "
     "NOT NULL, sent_json TEXT NOT NULL, PRIMARY KEY (entity_type, entity_id))"},
    {"table", "sync_row_backoff", "sync_row_backoff",
     "CREATE TABLE sync_row_backoff (entity_type TEXT NOT NULL, entity_id TEXT NOT NULL, refusals INTEGER NOT NULL "
     "DEFAULT 0, last_failed_at INTEGER NOT NULL, PRIMARY KEY (entity_type, entity_id))"},
    // Each owned table's owner-less rows (the rows a sign-in adopts).
    {"index", "idx_collaboration_contributions_without_owner", "collaboration_contributions",
     "CREATE INDEX idx_collaboration_contributions_without_owner ON collaboration_contributions(owner_user_id) WHERE "
     "owner_user_id IS NULL"},
    {"index", "idx_collaboration_expenses_without_owner", "collaboration_expenses",
     "CREATE INDEX idx_collaboration_expenses_without_owner ON collaboration_expenses(owner_user_id) WHERE "
     "owner_user_id IS NULL"},
    {"index", "idx_collaboration_hatch_records_without_owner", "collaboration_hatch_records",
     "CREATE INDEX idx_collaboration_hatch_records_without_owner ON collaboration_hatch_records(owner_user_id) WHERE "
     "owner_user_id IS NULL"},
    {"index", "idx_collaboration_loss_records_without_owner", "collaboration_loss_records",
     "CREATE INDEX idx_collaboration_loss_records_without_owner ON collaboration_loss_records(owner_user_id) WHERE "
     "owner_user_id IS NULL"},
    {"index", "idx_collaboration_manual_distributions_without_owner", "collaboration_manual_distributions",
     "CREATE INDEX idx_collaboration_manual_distributions_without_owner ON "
     "collaboration_manual_distributions(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_collaboration_payouts_without_owner", "collaboration_payouts",
     "CREATE INDEX idx_collaboration_payouts_without_owner ON collaboration_payouts(owner_user_id) WHERE owner_user_id "
     "IS NULL"},
    {"index", "idx_collaboration_sales_without_owner", "collaboration_sales",
     "CREATE INDEX idx_collaboration_sales_without_owner ON collaboration_sales(owner_user_id) WHERE owner_user_id IS "
     "NULL"},
    {"index", "idx_collaborations_without_owner", "collaborations",
     "CREATE INDEX idx_collaborations_without_owner ON collaborations(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_crm_activities_without_owner", "crm_activities",
     "CREATE INDEX idx_crm_activities_without_owner ON crm_activities(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_crm_leads_without_owner", "crm_leads",
     "CREATE INDEX idx_crm_leads_without_owner ON crm_leads(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_daily_farm_log_outbox_without_owner", "daily_farm_log_outbox",
     "CREATE INDEX idx_daily_farm_log_outbox_without_owner ON daily_farm_log_outbox(owner_user_id) WHERE owner_user_id "
     "IS NULL"},
    {"index", "idx_daily_farm_logs_without_owner", "daily_farm_logs",
     "CREATE INDEX idx_daily_farm_logs_without_owner ON daily_farm_logs(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_farm_logs_without_owner", "farm_logs",
     "CREATE INDEX idx_farm_logs_without_owner ON farm_logs(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_farms_without_owner", "farms",
     "CREATE INDEX idx_farms_without_owner ON farms(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_health_scan_history_without_owner", "health_scan_history",
     "CREATE INDEX idx_health_scan_history_without_owner ON health_scan_history(owner_user_id) WHERE owner_user_id IS "
     "NULL"},
    {"index", "idx_knowledge_requests_without_owner", "knowledge_requests",
     "CREATE INDEX idx_knowledge_requests_without_owner ON knowledge_requests(owner_user_id) WHERE owner_user_id IS "
     "NULL"},
    {"index", "idx_messages_without_owner", "messages",
     "CREATE INDEX idx_messages_without_owner ON messages(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_products_without_owner", "products",
     "CREATE INDEX idx_products_without_owner ON products(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_sync_logs_without_owner", "sync_logs",
     "CREATE INDEX idx_sync_logs_without_owner ON sync_logs(owner_user_id) WHERE owner_user_id IS NULL"},
    {"index", "idx_sync_metadata_without_owner", "sync_metadata",
     "CREATE INDEX idx_sync_metadata_without_owner ON sync_metadata(owner_user_id) WHERE owner_user_id IS NULL"},
}};

}  // namespace hub::offline::testing
