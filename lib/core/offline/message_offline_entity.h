#pragma once
// Chat messages written offline: sent once, never edited.

#include "core/offline/offline_entity.h"

namespace hub::offline {

const OfflineEntity& messageOfflineEntity();

}  // namespace hub::offline
