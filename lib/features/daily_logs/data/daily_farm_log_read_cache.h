#pragma once
// The read cache of the server's daily farm logs, per account: filled by the
// daily-log outbox's pull and by the saves that reach the server, read by
// farm and day (daily_farm_log_local_repository.h).

#include "core/offline/offline_read_cache.h"

namespace hub::daily_logs {

const offline::OfflineReadCache& dailyFarmLogReadCache();

}  // namespace hub::daily_logs
