/*
 * Decodes the server's notification answer into plain records. The list decoder hands each element
 * of "items" to the record decoder, which reads the ids through intFrom. Strictness differs by
 * level: a wrong shape of the answer, the list or a single element throws and loses the whole
 * answer, while an odd field inside a record only falls back to none or a default.
 */
#include "features/notifications/data/notification_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/json/json_fields.h"

namespace hub::notifications {

std::optional<std::int64_t> intFrom(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number()) {
    const double d = std::trunc(value.get<double>());
    // The limit stays just under 2^63 (about 9.22e18), because casting a larger double to int64 is
    // undefined; 3.9 becomes 3 and -3.9 becomes -3.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  if (text.empty()) return std::nullopt;
  std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (at == text.size()) return std::nullopt;
  // stoll alone would skip leading blanks and stop at the first odd character, so "12abc" would
  // pass as 12; this check makes it none, and likewise "true" from a boolean.
  for (std::size_t i = at; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  try {
    return std::stoll(text);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

NotificationRecord NotificationRecord::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "notification");
  NotificationRecord r;
  if (const auto* id = platform::member(json, "id")) r.id = intFrom(*id);
  r.type = platform::optionalText(json, "notification_type");
  r.title = platform::textOr(json, "title", "Notification");
  r.message = platform::optionalText(json, "message");
  r.actionUrl = platform::optionalText(json, "action_url");
  r.isRead = platform::boolAt(json, "is_read") == true;
  r.createdAt = platform::optionalDate(json, "created_at");
  const auto* metadata = platform::member(json, "notification_metadata");
  // The second name is tried only when the first is absent or no object; an empty object under the
  // first already blocks it.
  if (!metadata || !metadata->is_object()) metadata = platform::member(json, "metadata");
  if (metadata && metadata->is_object()) {
    if (const auto* member = platform::member(*metadata, "member_id")) r.memberId = intFrom(*member);
    if (const auto* collab = platform::member(*metadata, "collaboration_id")) r.collaborationId = intFrom(*collab);
  }
  return r;
}

NotificationList NotificationList::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::runtime_error("The answer is not a record");
  NotificationList list;
  if (const auto* items = platform::member(json, "items"); items && !items->is_null()) {
    if (!items->is_array()) throw std::runtime_error("The notifications are not a list");
    for (const auto& item : *items) list.items.push_back(NotificationRecord::fromJson(item));
  }
  // A negative count becomes 0 and a large one stops at 999999.
  if (const auto* unread = platform::member(json, "unread_count"); unread && !unread->is_null())
    list.unreadCount = std::clamp<std::int64_t>(platform::requiredInt(json, "unread_count"), 0, 999999);
  return list;
}

}  // namespace hub::notifications
