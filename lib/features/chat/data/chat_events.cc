#include "features/chat/data/chat_events.h"

#include <algorithm>

#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_wire_values.h"
#include "platform/json/json_values.h"

namespace hub::chat {

using nlohmann::json;

namespace {

platform::DateTime timeAt(const json& event, const char* key) {
  return wire::time(event, key).value_or(platform::DateTime::now());
}

// A new list with the message of `id` changed, or none when no such message
// is there or `change` leaves it as it was.
template <typename Change>
std::optional<MessageList> changed(const MessageList& messages, std::int64_t id, Change change) {
  auto it = std::find_if(messages.begin(), messages.end(), [id](const ChatMessageModel& m) { return m.id == id; });
  if (id == 0 || it == messages.end()) return std::nullopt;
  std::optional<ChatMessageModel> next = change(*it);
  if (!next || *next == *it) return std::nullopt;
  MessageList list = messages;
  list[std::size_t(it - messages.begin())] = std::move(*next);
  return list;
}

std::optional<ChatState> withMessages(const ChatState& state, std::optional<MessageList> messages) {
  if (!messages) return std::nullopt;
  return state.copyWith({.messages = std::move(messages)});
}

std::optional<ChatState> withTyping(const ChatState& state, std::int64_t user, bool typing) {
  std::vector<std::int64_t> users = state.typingUsers;
  const bool present = std::find(users.begin(), users.end(), user) != users.end();
  if (typing == present) return std::nullopt;
  if (typing) {
    users.push_back(user);
  } else {
    std::erase(users, user);
  }
  return state.copyWith({.typingUsers = std::move(users)});
}

}  // namespace

std::optional<ChatState> applyChatEvent(const ChatState& state, const json& event, const ChatEventContext& context) {
  const json* typeValue = platform::member(event, "type");
  if (!typeValue || !typeValue->is_string()) return std::nullopt;
  const std::string& type = typeValue->get_ref<const std::string&>();

  if (type == "message") {
    ChatMessageModel message = ChatMessageModel::fromJson(event);
    if (message.roomId != context.roomId) return std::nullopt;
    return state.copyWith({.messages = upsertMessage(state.messages, std::move(message))});
  }
  if (type == "delivery" || type == "seen") {
    const auto id = wire::integer(event, "message_id");
    if (!id) return std::nullopt;
    const auto mark = type == "seen" ? MessageDeliveryStatus::seen : MessageDeliveryStatus::delivered;
    return withMessages(
        state, changed(state.messages, *id, [&](const ChatMessageModel& m) {
          // Marks tell the sender how far the message got, and only move forward.
          if (m.senderId != context.myUserId || mark <= m.deliveryStatus) return std::optional<ChatMessageModel>();
          return std::optional(m.copyWith({.deliveryStatus = mark, .isRead = mark == MessageDeliveryStatus::seen}));
        }));
  }
  if (type == "typing" || type == "user_left") {
    const auto user = wire::integer(event, "user_id");
    if (!user || *user != context.otherUserId || *user == 0) return std::nullopt;
    const json* typing = platform::member(event, "is_typing");
    const bool isTyping = type == "typing" && typing && typing->is_boolean() && typing->get<bool>();
    return withTyping(state, *user, isTyping);
  }
  if (type == "message_edit") {
    const auto id = wire::integer(event, "message_id");
    if (!id) return std::nullopt;
    const json* content = platform::member(event, "content");
    const std::string text = content && !content->is_null() ? platform::textAsReceived(*content) : "";
    const auto editedAt = timeAt(event, "edited_at");
    return withMessages(state, changed(state.messages, *id, [&](const ChatMessageModel& m) {
                          return std::optional(m.copyWith({.content = text, .editedAt = editedAt, .isEdited = true}));
                        }));
  }
  if (type == "message_delete") {
    const auto id = wire::integer(event, "message_id");
    if (!id) return std::nullopt;
    const auto deletedAt = timeAt(event, "deleted_at");
    return withMessages(
        state, changed(state.messages, *id, [&](const ChatMessageModel& m) {
          return std::optional(
              m.copyWith({.content = std::string(), .deletedAt = deletedAt, .isDeleted = true, .isEdited = false}));
        }));
  }
  return std::nullopt;
}

}  // namespace hub::chat
