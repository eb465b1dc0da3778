#pragma once
// Marketplace products kept offline (the marketplace feature has no data/
// yet; the declaration moves there with it).

#include "core/offline/offline_entity.h"

namespace hub::offline {

const OfflineEntity& productOfflineEntity();

}  // namespace hub::offline
