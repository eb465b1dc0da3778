#include "features/daily_logs/data/daily_farm_log_outbox_offline_entity.h"

#include "features/daily_logs/data/daily_farm_log_outbox_push.h"
#include "features/daily_logs/data/daily_log_pull.h"

namespace hub::daily_logs {

const offline::OfflineEntity& dailyFarmLogOutboxOfflineEntity() {
  static const offline::OfflineEntity entity{
      .table = "daily_farm_log_outbox",
      .columns = offline::syncedColumns({{"farm_server_id", "INTEGER NOT NULL"},
                                         {"group_id", "INTEGER"},
                                         {"log_date", "INTEGER NOT NULL"},
                                         {"payload_json", "TEXT NOT NULL"}}),
      .indexes = {{"idx_daily_log_outbox_sync", "sync_status"}, {"idx_daily_log_outbox_farm", "farm_server_id"}},
      .createdInSteps = {8},
      // A daily log's figures are its stored payload; its other columns (the
      // day in epoch milliseconds, the farm, the group) are this device's keys.
      .conflicts = {.useServer = offline::ServerCopy::payload},
      .push = {.custom = offline::pushDailyFarmLogOutbox},
      // The server's daily logs come down into their read cache, farm by farm.
      .pull = offline::OfflinePull{.everyPass = true, .custom = pullDailyFarmLogs},
  };
  return entity;
}

}  // namespace hub::daily_logs
