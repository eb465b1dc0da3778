#include "features/chat/data/chat_state.h"

namespace hub::chat {

ChatState ChatState::copyWith(Changes c) const {
  // Field by field, so that a new message list is moved in, never copied twice.
  ChatState next;
  next.isLoading = c.isLoading.value_or(isLoading);
  next.isSending = c.isSending.value_or(isSending);
  next.messages = c.messages ? std::move(*c.messages) : messages;
  next.currentRoom = c.currentRoom ? std::move(c.currentRoom) : currentRoom;
  next.typingUsers = c.typingUsers ? std::move(*c.typingUsers) : typingUsers;
  next.hasOlderMessages = c.hasOlderMessages.value_or(hasOlderMessages);
  next.error = std::move(c.error);
  return next;
}

}  // namespace hub::chat
