#pragma once
// Chat messages written while the server could not be reached: sent once,
// never edited.

#include "core/offline/offline_entity.h"

namespace hub::chat {

const offline::OfflineEntity& messageOfflineEntity();

}  // namespace hub::chat
