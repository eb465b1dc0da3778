#pragma once
// ChatState: the one open conversation as the room screen sees it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_room_model.h"

namespace hub::chat {

struct ChatState {
  bool isLoading = false;
  bool isSending = false;
  // Oldest first (by created time, ties by id); later arrivals appended.
  MessageList messages;
  std::optional<ChatRoomModel> currentRoom;
  // Users reported as typing, in the order they were added.
  std::vector<std::int64_t> typingUsers;
  // The last failure, in user words.
  std::optional<std::string> error;
  // The server holds older messages than the oldest loaded.
  bool hasOlderMessages = false;

  // Fields left out keep their value, except `error`, which always takes the
  // given one: a change that names no error clears it. The room cannot be
  // cleared here (a room load builds its state directly).
  struct Changes {
    std::optional<bool> isLoading;
    std::optional<bool> isSending;
    std::optional<MessageList> messages;
    std::optional<ChatRoomModel> currentRoom;
    std::optional<std::vector<std::int64_t>> typingUsers;
    std::optional<std::string> error;
    std::optional<bool> hasOlderMessages;
  };
  ChatState copyWith(Changes changes) const;

  bool operator==(const ChatState&) const = default;
};

}  // namespace hub::chat
