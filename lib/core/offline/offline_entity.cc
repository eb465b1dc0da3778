/*
 * Builds the column and index lists that synced tables share, and turns stored row values into
 * what requests carry. syncedColumns() puts an entity's own columns between the two keys and the
 * synchronisation state. storedServerId() is the strict step: it gives an integer or throws, while
 * pickColumns() passes values on unchecked.
 */
#include "core/offline/offline_entity.h"

#include <algorithm>

#include "core/offline/sync_failure.h"

namespace hub::offline {

std::vector<OfflineColumn> syncedColumns(std::vector<OfflineColumn> own) {
  std::vector<OfflineColumn> all = {{"id", "TEXT PRIMARY KEY"}, {"server_id", "INTEGER"}};
  all.insert(all.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  all.insert(all.end(), {{"sync_status", "TEXT NOT NULL DEFAULT 'pending'"},
                         {"local_version", "INTEGER NOT NULL DEFAULT 1"},
                         {"server_version", "INTEGER"},
                         {"created_at", "INTEGER NOT NULL"},
                         {"updated_at", "INTEGER NOT NULL"},
                         {"deleted_at", "INTEGER"},
                         {"conflict_data", "TEXT"}});
  return all;
}

std::vector<OfflineIndex> syncIndexes(const std::string& prefix) {
  return {{"idx_" + prefix + "_sync_status", "sync_status"}, {"idx_" + prefix + "_server_id", "server_id"}};
}

std::int64_t storedServerId(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    // At most 18 digits pass, and the largest such number is below the 64-bit limit of
    // 9223372036854775807, so stoll cannot overflow. "42" gives 42; "-42", "4 2" and empty text
    // fall through to the throw.
    if (!text.empty() && text.size() < 19 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::stoll(text);
  }
  throw UnexpectedAnswer("Stored server id is not a number");
}

nlohmann::json pickColumns(const platform::sqlite::Row& row, std::initializer_list<const char*> keys) {
  nlohmann::json body = nlohmann::json::object();
  // A column the row lacks goes into the body as null, so the body has every key asked for.
  for (const char* k : keys) body[k] = row.value(k, nlohmann::json());
  return body;
}

bool isBlank(const nlohmann::json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

}  // namespace hub::offline
