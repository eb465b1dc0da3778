#pragma once
// The inbox's filter categories (a type may sit in two) and the badge a type
// shows on a row.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hub::notifications {

struct NotificationCategory {
  std::string key;    // "all" stands for no category
  std::string label;  // the chip's
  std::vector<std::string> types;
};

// In chip order, "All" first.
const std::vector<NotificationCategory>& notificationCategories();

// Whether a notification of `type` belongs to the category `key`; none (or
// "all") keeps every type, an unknown key keeps none.
bool inCategory(const std::optional<std::string>& key, const std::optional<std::string>& type);

// The badge of the first rule that matches: "order_…" "Order", "message_…"
// "Chat", … "system" "System"; none for no rule or no type.
std::optional<std::string> typeLabel(const std::optional<std::string>& type);

}  // namespace hub::notifications
