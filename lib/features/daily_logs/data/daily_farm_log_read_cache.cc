/*
 * Describes the local table that caches the server's daily farm logs, as one constant built on the
 * first call and shared by its callers.
 */
#include "features/daily_logs/data/daily_farm_log_read_cache.h"

namespace hub::daily_logs {

const offline::OfflineReadCache& dailyFarmLogReadCache() {
  // The server id is the primary key, so a record is identified by it and not by farm and day.
  // Farm, date and cached_at are NOT NULL, so a row lacking one of them is refused. Counts left
  // out of an insert become 0, while prices have no default and stay NULL, which keeps "no price"
  // apart from a price of 0.
  static const offline::OfflineReadCache cache{
      .table = "daily_farm_logs",
      .columns = {{"server_id", "INTEGER PRIMARY KEY"},
                  {"farm_server_id", "INTEGER NOT NULL"},
                  {"group_id", "INTEGER"},
                  {"group_name", "TEXT"},
                  {"log_date", "INTEGER NOT NULL"},
                  {"eggs_collected", "INTEGER DEFAULT 0"},
                  {"eggs_broken", "INTEGER DEFAULT 0"},
                  {"eggs_sold", "INTEGER DEFAULT 0"},
                  {"eggs_stored", "INTEGER DEFAULT 0"},
                  {"egg_size_s", "INTEGER DEFAULT 0"},
                  {"egg_size_m", "INTEGER DEFAULT 0"},
                  {"egg_size_l", "INTEGER DEFAULT 0"},
                  {"egg_size_xl", "INTEGER DEFAULT 0"},
                  {"egg_price_s_mwk", "REAL"},
                  {"egg_price_m_mwk", "REAL"},
                  {"egg_price_l_mwk", "REAL"},
                  {"egg_price_xl_mwk", "REAL"},
                  {"feed_quantity", "REAL DEFAULT 0"},
                  {"feed_cost_per_unit", "REAL"},
                  {"mortality_count", "INTEGER DEFAULT 0"},
                  {"notes", "TEXT"},
                  {"payload_json", "TEXT"},
                  {"cached_at", "INTEGER NOT NULL"}},
      .indexes = {{"idx_daily_farm_logs_farm", "farm_server_id"}, {"idx_daily_farm_logs_date", "log_date"}},
      .createdInSteps = {3},
      .ownerScoped = true,
  };
  return cache;
}

}  // namespace hub::daily_logs
