#pragma once
// CrmSyncBadge: the offline marker on a lead row, the shared sync badge for
// the lead's "sync_status".

#include "core/offline/presentation/entity_sync_badge.h"

namespace hub::crm {

using CrmSyncBadge = offline::EntitySyncBadge;

}  // namespace hub::crm
