#pragma once
// The conversation list's search: a draggable sheet (40 to 90 % of the
// height, opening at 60 %) filtering the conversations already loaded by the
// other party's name and the last message, asking nothing. A tap closes it
// with the chosen room's id.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/async/task.h"
#include "engine/ui/ui.h"
#include "features/chat/data/chat_room_summary.h"

namespace hub::chat {

engine::Task<std::optional<std::int64_t>> showConversationSearch(engine::BuildContext& context,
                                                                 std::vector<ChatRoomSummary> rooms,
                                                                 std::optional<std::int64_t> myUserId);

}  // namespace hub::chat
