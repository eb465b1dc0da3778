#include "features/daily_logs/data/daily_farm_log_outbox_entry.h"

#include "core/offline/row_values.h"

namespace hub::offline {

DailyFarmLogOutboxEntry DailyFarmLogOutboxEntry::fromRow(const nlohmann::json& row) {
  DailyFarmLogOutboxEntry entry;
  entry.localId = requireText(row, "id");
  entry.serverId = optionalInt(row, "server_id");
  entry.logDate = requireDateTime(row, "log_date");
  entry.payload = jsonObjectColumn(row, "payload_json").value_or(nlohmann::json::object());
  entry.syncStatus = toSyncStatus(requireText(row, "sync_status"));
  // Checked although the entry does not carry them: a row without them is
  // damaged.
  requireInt(row, "farm_server_id");
  optionalInt(row, "group_id");
  requireInt(row, "created_at");
  requireInt(row, "updated_at");
  return entry;
}

}  // namespace hub::offline
