/*
 * Turns a message's JSON object into a ChatMessageModel, maps delivery states to and from their
 * wire names, and makes changed copies of a message. fromJson reads field by field through the
 * wire helpers and gives each required field its own fallback, so one bad value does not cost the
 * whole message. It leaves sendState and localRowId at their defaults, which marks a parsed
 * message as one the server holds.
 */
#include "features/chat/data/chat_message_model.h"

#include "features/chat/data/chat_wire_values.h"

namespace hub::chat {

using nlohmann::json;

MessageDeliveryStatus deliveryStatusFromString(const std::string& text) {
  if (text == "delivered") return MessageDeliveryStatus::delivered;
  if (text == "seen") return MessageDeliveryStatus::seen;
  return MessageDeliveryStatus::sent;
}

const char* deliveryStatusName(MessageDeliveryStatus status) {
  switch (status) {
    case MessageDeliveryStatus::delivered: return "delivered";
    case MessageDeliveryStatus::seen: return "seen";
    // Leaves the switch for the return below, which also gives a name to a value outside the
    // three.
    case MessageDeliveryStatus::sent: break;
  }
  return "sent";
}

ChatMessageModel ChatMessageModel::fromJson(const json& object) {
  ChatMessageModel m;
  m.id = wire::integer(object, "id").value_or(0);
  m.roomId = wire::integer(object, "room_id").value_or(0);
  m.senderId = wire::integer(object, "sender_id").value_or(0);
  m.senderName = wire::text(object, "sender_name");
  m.content = wire::text(object, "content").value_or("");
  m.messageType = wire::text(object, "message_type").value_or("text");
  m.fileUrl = wire::text(object, "file_url");
  m.deliveryStatus = deliveryStatusFromString(wire::text(object, "delivery_status").value_or("sent"));
  m.isRead = wire::flag(object, "is_read");
  m.readAt = wire::time(object, "read_at");
  m.deliveredAt = wire::time(object, "delivered_at");
  m.isEdited = wire::flag(object, "is_edited");
  m.editedAt = wire::time(object, "edited_at");
  m.isDeleted = wire::flag(object, "is_deleted");
  m.deletedAt = wire::time(object, "deleted_at");
  m.isForwarded = wire::flag(object, "is_forwarded");
  m.replyToMessageId = wire::integer(object, "reply_to_message_id");
  m.replyToSenderName = wire::text(object, "reply_to_sender_name");
  m.replyToContentSnippet = wire::text(object, "reply_to_content_snippet");
  // Two reads of one record without a usable time can therefore compare unequal, since operator==
  // includes createdAt.
  m.createdAt = wire::time(object, "created_at").value_or(platform::DateTime::now());
  return m;
}

// An empty optional means "keep", so a copy can set a time but not clear it: Changes with
// isDeleted false turns the mark off and leaves deletedAt as it was.
ChatMessageModel ChatMessageModel::copyWith(const Changes& c) const {
  ChatMessageModel m = *this;
  if (c.content) m.content = *c.content;
  if (c.deletedAt) m.deletedAt = c.deletedAt;
  if (c.deliveryStatus) m.deliveryStatus = *c.deliveryStatus;
  if (c.editedAt) m.editedAt = c.editedAt;
  if (c.isDeleted) m.isDeleted = *c.isDeleted;
  if (c.isEdited) m.isEdited = *c.isEdited;
  if (c.isRead) m.isRead = *c.isRead;
  return m;
}

}  // namespace hub::chat
