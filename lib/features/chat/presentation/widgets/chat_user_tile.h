#pragma once
// One user of the new conversation page's search: the avatar and name in
// the colour of the role, the verified badge, the role and one contact line
// (the e-mail for a staff viewer, else the phone number).

#include "engine/ui/ui.h"
#include "features/chat/data/chat_room_summary.h"

namespace hub::chat {

// `start` is the row's press, run under `actionKey`: the rows sharing it
// are busy until it ends.
engine::Node chatUserTile(engine::BuildContext& context, const ChatUser& user, bool viewerIsStaff,
                          std::function<engine::Task<void>()> start, std::string actionKey);

}  // namespace hub::chat
