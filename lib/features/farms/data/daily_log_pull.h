#pragma once
// The daily-log outbox's pull of its own: every synced farm's daily logs into
// their read cache, each farm with its own mark; a farm's failure is logged
// and the next farm goes on.

#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::farms {

engine::Task<void> pullDailyFarmLogs(offline::SyncPass& pass);

}  // namespace hub::farms
