#pragma once
// NotificationRecord: one server-side notification of the user's inbox, as
// GET "/notifications" lists it, and the list answer around it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::notifications {

// An integer read leniently: none stays none, an integer as it is, another
// number truncated, anything else as its text parsed as a decimal integer
// (none when that fails).
std::optional<std::int64_t> intFrom(const nlohmann::json& value);

inline constexpr const char* kInviteType = "collaboration_invited";
inline constexpr const char* kDefaultInviteMessage = "You were invited to a collaboration.";

struct NotificationRecord {
  std::optional<std::int64_t> id;
  std::optional<std::string> type;  // "notification_type"
  std::string title = "Notification";
  std::optional<std::string> message;
  std::optional<std::string> actionUrl;
  bool isRead = false;                          // only the JSON true
  std::optional<platform::DateTime> createdAt;  // none when absent or not ISO-8601
  // From "notification_metadata", else "metadata" (an invite's).
  std::optional<std::int64_t> memberId;
  std::optional<std::int64_t> collaborationId;

  // Throws platform::JsonFieldError when `json` is not an object; every
  // member is lenient.
  static NotificationRecord fromJson(const nlohmann::json& json);

  bool hasLink() const { return actionUrl && !actionUrl->empty(); }
  // An invite the inbox can answer in place: the type, and a member id.
  bool isAnswerableInvite() const { return type == kInviteType && memberId.has_value(); }
  std::string inviteMessage() const { return message.value_or(kDefaultInviteMessage); }
  NotificationRecord read() const {
    NotificationRecord copy = *this;
    copy.isRead = true;
    return copy;
  }

  bool operator==(const NotificationRecord&) const = default;
};

struct NotificationList {
  std::vector<NotificationRecord> items;
  std::int64_t unreadCount = 0;

  // "items" (absent or null: none) and "unread_count" (absent or null: 0);
  // any other kind in either, or an answer that is no object, throws.
  static NotificationList fromJson(const nlohmann::json& json);
};

}  // namespace hub::notifications
