/*
 * Turns realtime frames into typed events and folds each one into a new chat state. Reading is
 * lenient: fromJson() leaves a field it can't read empty, and applyChatEvent() later treats the
 * missing id as no change. The state passed in is never altered; the result is either a changed
 * copy or none, which tells the caller that there is nothing to publish. Edits, removals and
 * delivery marks share changed(), which finds the message and swaps that one entry.
 */
#include "features/chat/data/chat_events.h"

#include <algorithm>

#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_wire_values.h"
#include "platform/json/json_values.h"

namespace hub::chat {

using nlohmann::json;
using Type = ChatEvent::Type;

namespace {

// The string check must come before get_ref(), which throws on another JSON type; a missing,
// non-string or unknown type ends as `other`.
Type typeOf(const json& frame) {
  const json* value = platform::member(frame, "type");
  if (!value || !value->is_string()) return Type::other;
  const std::string& type = value->get_ref<const std::string&>();
  if (type == "message") return Type::message;
  if (type == "delivery") return Type::delivery;
  if (type == "seen") return Type::seen;
  if (type == "typing") return Type::typing;
  if (type == "user_left") return Type::userLeft;
  if (type == "message_edit") return Type::edit;
  if (type == "message_delete") return Type::removal;
  return Type::other;
}

// A new list with the message of `id` changed, or none when no such message
// is there or `change` leaves it as it was. Only that message is copied.
template <typename Change>
std::optional<MessageList> changed(const MessageList& messages, std::optional<std::int64_t> id, Change change) {
  if (!id) return std::nullopt;
  const auto at = messages.indexOf(*id);
  if (!at) return std::nullopt;
  std::optional<ChatMessageModel> next = change(messages[*at]);
  // An equal result counts as no change, so a repeated event with the same values yields no new
  // state.
  if (!next || *next == messages[*at]) return std::nullopt;
  // The copy shares its entries with the old list, and replace() swaps one pointer in the copy, so
  // the list of the earlier state stays as it was.
  MessageList list = messages;
  list.replace(*at, std::move(*next));
  return list;
}

std::optional<ChatState> withMessages(const ChatState& state, std::optional<MessageList> messages) {
  if (!messages) return std::nullopt;
  return state.copyWith({.messages = std::move(messages)});
}

// Adds the user only when absent and removes them only when present, so a repeated signal gives
// none and the list holds no duplicates.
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

ChatEvent ChatEvent::fromJson(const json& frame) {
  ChatEvent event;
  event.type = typeOf(frame);
  switch (event.type) {
    case Type::message: event.message = ChatMessageModel::fromJson(frame); break;
    case Type::delivery:
    case Type::seen: event.messageId = wire::integer(frame, "message_id"); break;
    case Type::typing: {
      const json* typing = platform::member(frame, "is_typing");
      // The number 1 or the text "true" reads as not typing.
      event.isTyping = typing && typing->is_boolean() && typing->get<bool>();
      event.userId = wire::integer(frame, "user_id");
      break;
    }
    case Type::userLeft: event.userId = wire::integer(frame, "user_id"); break;
    case Type::edit:
      event.messageId = wire::integer(frame, "message_id");
      event.content = wire::text(frame, "content").value_or("");
      event.at = wire::time(frame, "edited_at").value_or(platform::DateTime::now());
      break;
    case Type::removal:
      event.messageId = wire::integer(frame, "message_id");
      event.at = wire::time(frame, "deleted_at").value_or(platform::DateTime::now());
      break;
    case Type::other: break;
  }
  return event;
}

ChatEvent ChatEvent::ofMessage(ChatMessageModel message) {
  ChatEvent event;
  event.type = Type::message;
  event.message = std::move(message);
  return event;
}

std::optional<ChatState> applyChatEvent(const ChatState& state, const ChatEvent& event,
                                        const ChatEventContext& context) {
  switch (event.type) {
    case Type::message:
      // The room is checked first, since message ids alone don't say which room is open. A message
      // of this room yields a new state even when it equals the one held.
      if (event.message.roomId != context.roomId) return std::nullopt;
      return state.copyWith({.messages = upsertMessage(state.messages, event.message)});
    case Type::delivery:
    case Type::seen: {
      // The comparison below relies on the enumerators rising in the order the message travels. If
      // "seen" arrives first, a late "delivery" compares as lower and is dropped, so isRead can't
      // fall back to false.
      const auto mark = event.type == Type::seen ? MessageDeliveryStatus::seen : MessageDeliveryStatus::delivered;
      return withMessages(
          state, changed(state.messages, event.messageId, [&](const ChatMessageModel& m) {
            // Marks tell the sender how far the message got, and only move forward.
            if (m.senderId != context.myUserId || mark <= m.deliveryStatus) return std::optional<ChatMessageModel>();
            return std::optional(m.copyWith({.deliveryStatus = mark, .isRead = mark == MessageDeliveryStatus::seen}));
          }));
    }
    case Type::typing:
    case Type::userLeft:
      // An id of 0 is refused because otherUserId defaults to 0, and the two would otherwise
      // match.
      if (!event.userId || *event.userId != context.otherUserId || *event.userId == 0) return std::nullopt;
      // A user who left is handled as one who stopped typing, which clears a typing mark that no
      // further signal would end.
      return withTyping(state, *event.userId, event.type == Type::typing && event.isTyping);
    case Type::edit:
      return withMessages(
          state, changed(state.messages, event.messageId, [&](const ChatMessageModel& m) {
            return std::optional(m.copyWith({.content = event.content, .editedAt = event.at, .isEdited = true}));
          }));
    case Type::removal:
      return withMessages(
          state, changed(state.messages, event.messageId, [&](const ChatMessageModel& m) {
            // The message stays in the list with its id and place; its text is emptied and the
            // edited mark taken off, so it shows as deleted only.
            return std::optional(
                m.copyWith({.content = std::string(), .deletedAt = event.at, .isDeleted = true, .isEdited = false}));
          }));
    case Type::other: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace hub::chat
