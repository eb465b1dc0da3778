#pragma once
// Every offline entity and read cache of the application, in push order;
// the start hands them to the store and the sync before the store opens.

#include <vector>

#include "core/offline/offline_entity.h"
#include "core/offline/offline_read_cache.h"

namespace hub::offline {

const std::vector<const OfflineEntity*>& applicationOfflineEntities();
const std::vector<const OfflineReadCache*>& applicationOfflineReadCaches();
// installOfflineEntities and installOfflineReadCaches with the lists above,
// and the reader the on-device tools take the farms' cached rows from
// (core/ai/records/local_farm_records.h).
void installApplicationOfflineRegistry();

}  // namespace hub::offline
