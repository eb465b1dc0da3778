#pragma once
// CRM leads and their activities (no CRM feature folder yet; the
// declarations move to its data/ with it). A lead keeps the server's record
// whole in payload_json; an activity goes up once its lead has a server id.

#include "core/offline/offline_entity.h"

namespace hub::offline {

const OfflineEntity& crmLeadOfflineEntity();
const OfflineEntity& crmActivityOfflineEntity();

}  // namespace hub::offline
