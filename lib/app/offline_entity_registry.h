#pragma once
// Every offline entity of the application, in push order; the start hands
// the list to the store and the sync (offline::installOfflineEntities).

#include <vector>

#include "core/offline/offline_entity.h"

namespace hub::offline {

const std::vector<const OfflineEntity*>& applicationOfflineEntities();

}  // namespace hub::offline
