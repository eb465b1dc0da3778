#pragma once
// The realtime channel's events, read from their frames, and how they change
// the open room's state. Every event is checked against the room before it
// changes anything: a message of another room, a delivery mark on someone
// else's message or a typing signal of a third user changes nothing.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/chat/data/chat_message_model.h"
#include "features/chat/data/chat_state.h"
#include "platform/intl/date_time.h"

namespace hub::chat {

struct ChatEvent {
  enum class Type { other, message, delivery, seen, typing, userLeft, edit, removal };
  Type type = Type::other;
  ChatMessageModel message;               // message
  std::optional<std::int64_t> messageId;  // delivery, seen, edit, removal
  std::optional<std::int64_t> userId;     // typing, user left
  bool isTyping = false;                  // typing: only the JSON boolean true
  std::string content;                    // edit
  platform::DateTime at;                  // edit, removal: when (the time of reading when absent)

  // Never fails: an object without a known "type" is `other`.
  static ChatEvent fromJson(const nlohmann::json& frame);
  // A poll item: the message it holds.
  static ChatEvent ofMessage(ChatMessageModel message);
};

struct ChatEventContext {
  std::int64_t roomId = 0;
  std::int64_t myUserId = 0;
  std::int64_t otherUserId = 0;
};

// The state after `event`, or none when the event changes nothing (an
// unknown type, a missing or foreign id, a mark that would move back).
std::optional<ChatState> applyChatEvent(const ChatState& state, const ChatEvent& event,
                                        const ChatEventContext& context);

}  // namespace hub::chat
