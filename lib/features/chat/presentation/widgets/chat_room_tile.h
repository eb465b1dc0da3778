#pragma once
// One conversation of the list: the other party's avatar (with the online
// dot), name and verified badge, the last message or its kind, the time
// and the unread pill, and, where given, the "Delete chat" menu.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/ui/ui.h"
#include "features/chat/data/chat_room_summary.h"

namespace hub::chat {

struct ChatRoomTileProps {
  ChatRoomSummary summary;
  std::optional<std::int64_t> myUserId;
  engine::Callback onOpen;
  std::function<engine::Task<void>()> onDelete;  // none: no menu
};

engine::Node chatRoomTile(engine::BuildContext& context, ChatRoomTileProps props);

}  // namespace hub::chat
