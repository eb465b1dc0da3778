#pragma once
// The daily-log outbox's upload: rows in chunks, each create looked up on the
// server (farm, day, group) when an earlier attempt may have reached it.

#include "core/offline/sync_pass.h"
#include "engine/async/task.h"

namespace hub::offline {

engine::Task<void> pushDailyFarmLogOutbox(SyncPass& pass);

}  // namespace hub::offline
