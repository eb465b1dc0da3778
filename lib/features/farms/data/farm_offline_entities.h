#pragma once
// The farm's offline entities: farms, their general logs, and the daily-log
// outbox (an upload of its own, see daily_farm_log_outbox_push.h).

#include "core/offline/offline_entity.h"

namespace hub::farms {

const offline::OfflineEntity& farmOfflineEntity();
const offline::OfflineEntity& farmLogOfflineEntity();
const offline::OfflineEntity& dailyFarmLogOutboxOfflineEntity();

}  // namespace hub::farms
