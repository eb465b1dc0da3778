#pragma once
// ChatRoomSummary: one conversation as the conversation list shows it (the
// room, its last message and the unread count). ChatUser: one user of the
// user search, as the new conversation page and the forward sheet show it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "features/chat/data/chat_room_model.h"
#include "platform/intl/date_time.h"

namespace hub::chat {

struct ChatRoomSummary {
  ChatRoomModel room;
  bool otherUserIsVerified = false;  // only the JSON boolean true
  std::string otherUserRole;
  std::optional<std::string> lastMessagePreview;
  std::optional<std::string> lastMessageType;
  std::optional<platform::DateTime> lastMessageAt;
  std::int64_t unreadCount = 0;

  static ChatRoomSummary fromJson(const nlohmann::json& object);

  // The other party's name, or "User <id>" when the record has none.
  std::string otherName(std::optional<std::int64_t> myUserId) const;
  // What the search matches: the other party's name as sent (never the
  // "User" fallback), a space and the preview, lower-cased.
  std::string searchText(std::optional<std::int64_t> myUserId) const;
  bool matches(const std::string& query, std::optional<std::int64_t> myUserId) const;

  bool operator==(const ChatRoomSummary&) const = default;
};

struct ChatUser {
  std::int64_t id = 0;
  std::optional<std::string> fullName;
  std::string role;
  std::string email;
  std::string phoneNumber;
  bool isVerified = false;
  std::optional<std::string> profileImageUrl;

  static ChatUser fromJson(const nlohmann::json& object);

  bool operator==(const ChatUser&) const = default;
};

// The first letters, upper-cased, of the first two non-empty words of
// `name` (split at spaces); "?" for a name without any.
std::string chatInitials(const std::string& name);

// "Photo", "Video", "Voice note", "Document", "System message" by the type
// (any letter case); none for any other type.
std::optional<std::string> messageTypeLabel(const std::optional<std::string>& type);

// A role with its first letter upper-cased ("super_admin" → "Super_admin"),
// "User" for an empty one.
std::string roleLabel(const std::string& role);
// "admin", "super_admin" and "moderator": the amber badge, the staff view.
bool isStaffRole(const std::string& role);

}  // namespace hub::chat
