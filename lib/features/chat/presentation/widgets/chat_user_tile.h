#pragma once
// One user of the new conversation page's search: the avatar and name in
// the colour of the role, the verified badge, the role and one contact line
// (the e-mail for a staff viewer, else the phone number).

#include "engine/ui/ui.h"
#include "features/chat/data/chat_room_summary.h"

namespace hub::chat {

// `start` is the row's press (busy until it ends); `enabled` false while
// another row's start runs.
engine::Node chatUserTile(engine::BuildContext& context, const ChatUser& user, bool viewerIsStaff,
                          std::function<engine::Task<void>()> start, bool enabled);

}  // namespace hub::chat
