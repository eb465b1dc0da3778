#pragma once
// Chat messages written while the server could not be reached: sent once,
// never edited.

#include "core/offline/offline_entity.h"

namespace hub::chat {

const offline::OfflineEntity& messageOfflineEntity();

// How a message whose answer was lost is told among the room's messages:
// its content as sent, by the signed-in user (the sync's push and the
// online send both look so).
offline::OfflineCreateLookup ownMessageLookup();

}  // namespace hub::chat
