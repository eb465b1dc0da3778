#pragma once
// The daily-log outbox: logs saved on this device, an upload of its own
// (daily_farm_log_outbox_push.h) and a pull that fills the daily logs' read
// cache (daily_log_pull.h).

#include "core/offline/offline_entity.h"

namespace hub::daily_logs {

const offline::OfflineEntity& dailyFarmLogOutboxOfflineEntity();

}  // namespace hub::daily_logs
