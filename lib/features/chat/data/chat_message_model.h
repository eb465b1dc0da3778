#pragma once
// ChatMessageModel: one chat message as the back end sends it (REST answers,
// realtime frames, poll items), plus the local send state of a message that
// waits on this device. MessageDeliveryStatus: how far the message got.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::chat {

// In the order a message moves through them: a mark only ever moves forward.
enum class MessageDeliveryStatus { sent, delivered, seen };

// The value whose name is exactly `text` ("seen"), else sent ("Seen" too).
MessageDeliveryStatus deliveryStatusFromString(const std::string& text);
const char* deliveryStatusName(MessageDeliveryStatus status);

// A message kept on this device until the sync delivers it: queued (waiting
// or being sent) or failed (the server refused it; the user may retry or
// discard it). none: a message the server holds.
enum class MessageSendState { none, queued, failed };

struct ChatMessageModel {
  // Positive from the server; negative for a message waiting on this device;
  // 0 for a missing id, which never matches another message.
  std::int64_t id = 0;
  std::int64_t roomId = 0;
  std::int64_t senderId = 0;
  std::optional<std::string> senderName;
  std::string content;
  std::string messageType = "text";
  std::optional<std::string> fileUrl;
  MessageDeliveryStatus deliveryStatus = MessageDeliveryStatus::sent;
  bool isRead = false;
  std::optional<platform::DateTime> readAt;
  std::optional<platform::DateTime> deliveredAt;
  bool isEdited = false;
  std::optional<platform::DateTime> editedAt;
  bool isDeleted = false;
  std::optional<platform::DateTime> deletedAt;
  bool isForwarded = false;
  std::optional<std::int64_t> replyToMessageId;
  std::optional<std::string> replyToSenderName;
  std::optional<std::string> replyToContentSnippet;
  platform::DateTime createdAt;

  MessageSendState sendState = MessageSendState::none;
  // The local row of a message waiting on this device ("" for the server's).
  std::string localRowId;

  // Never fails: missing keys and values of unexpected kinds take the
  // defaults; a missing or unreadable "created_at" is the time of reading.
  static ChatMessageModel fromJson(const nlohmann::json& object);

  // The fields copyWith may replace; none keeps the current value.
  struct Changes {
    std::optional<std::string> content;
    std::optional<platform::DateTime> deletedAt;
    std::optional<MessageDeliveryStatus> deliveryStatus;
    std::optional<platform::DateTime> editedAt;
    std::optional<bool> isDeleted;
    std::optional<bool> isEdited;
    std::optional<bool> isRead;
  };
  ChatMessageModel copyWith(const Changes& changes) const;

  bool waitsOnDevice() const { return sendState != MessageSendState::none; }
  bool operator==(const ChatMessageModel&) const = default;
};

}  // namespace hub::chat
