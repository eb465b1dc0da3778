#pragma once
// CRM leads and their activities kept offline. A lead keeps the server's
// record whole in payload_json; an activity goes up once its lead has a
// server id.

#include "core/offline/offline_entity.h"

namespace hub::crm {

const offline::OfflineEntity& crmLeadOfflineEntity();
const offline::OfflineEntity& crmActivityOfflineEntity();

}  // namespace hub::crm
