#pragma once
// The farm's offline entities: farms and their general logs (the daily-log
// outbox is the daily logs' own: daily_farm_log_outbox_offline_entity.h).

#include "core/offline/offline_entity.h"

namespace hub::farms {

const offline::OfflineEntity& farmOfflineEntity();
const offline::OfflineEntity& farmLogOfflineEntity();

}  // namespace hub::farms
