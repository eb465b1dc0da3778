#pragma once
// The realtime channel's events applied to the open room's state. Every
// event is checked against the room before it changes anything: a message of
// another room, a delivery mark on someone else's message or a typing signal
// of a third user changes nothing.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "features/chat/data/chat_state.h"

namespace hub::chat {

struct ChatEventContext {
  std::int64_t roomId = 0;
  std::int64_t myUserId = 0;
  std::int64_t otherUserId = 0;
};

// The state after `event`, or none when the event changes nothing (an
// unknown type, a missing or foreign id, a mark that would move back).
std::optional<ChatState> applyChatEvent(const ChatState& state, const nlohmann::json& event,
                                        const ChatEventContext& context);

}  // namespace hub::chat
