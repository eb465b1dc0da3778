/*
 * Two fixed tables drive the inbox: one sorts notification types under the filter chips, the other
 * gives a type its short badge. inCategory looks a key up in the first, while typeLabel has prefix
 * and exact-name tables of its own, so a type added on one side does not reach the other. A type
 * missing from both still passes under "All" but gets no label.
 */
#include "features/notifications/data/notification_categories.h"

#include <algorithm>
#include <utility>

namespace hub::notifications {

const std::vector<NotificationCategory>& notificationCategories() {
  // Built once on first use and shared by reference afterwards. "verification_submitted" sits
  // under both "admin" and "verification", so either chip keeps it.
  static const std::vector<NotificationCategory> categories = {
      {"all", "All", {}},
      {"messages", "Messages", {"message_new"}},
      {"orders",
       "Orders",
       {"order_placed", "order_confirmed", "order_processing", "order_shipped", "order_delivered", "order_cancelled",
        "offer_received", "offer_countered", "offer_accepted", "offer_declined", "offer_updated", "offer_cancelled"}},
      {"collaboration",
       "Collaboration",
       {"collaboration_invited", "collaboration_sale_recorded", "collaboration_profit_calculated",
        "collaboration_payout_recorded", "collaboration_change_requested", "collaboration_deletion_requested",
        "collaboration_member_removal_requested"}},
      {"knowledge",
       "Knowledge",
       {"knowledge_response_new", "knowledge_response_accepted", "knowledge_rating_received",
        "knowledge_request_moderated", "knowledge_response_moderated"}},
      {"farms", "Farms", {"farm_approved", "farm_rejected", "farm_alert"}},
      {"market", "Market", {"product_approved", "product_rejected", "product_sold_out", "product_low_stock"}},
      {"admin",
       "Admin",
       {"admin_alert", "admin_new_farm", "admin_new_product", "admin_new_order", "admin_flag_submitted",
        "verification_submitted"}},
      {"verification", "Verification", {"verification_submitted", "verification_approved", "verification_rejected"}},
      {"broadcast", "Broadcast", {"general", "app_update"}},
      {"system", "System", {"system", "welcome"}},
  };
  return categories;
}

bool inCategory(const std::optional<std::string>& key, const std::optional<std::string>& type) {
  // Must come before the loop: the "all" entry has an empty type list and would match nothing
  // there.
  if (!key || *key == "all") return true;
  for (const auto& category : notificationCategories()) {
    if (category.key != *key) continue;
    // Keys are unique, so the first match decides; a missing type belongs to no category from here
    // on.
    return type && std::find(category.types.begin(), category.types.end(), *type) != category.types.end();
  }
  return false;
}

std::optional<std::string> typeLabel(const std::optional<std::string>& type) {
  if (!type) return std::nullopt;
  static const std::pair<const char*, const char*> prefixes[] = {
      {"order_", "Order"},     {"message_", "Chat"}, {"knowledge_", "Knowledge"},  {"farm_", "Farm"},
      {"product_", "Product"}, {"admin_", "Admin"},  {"collaboration_", "Collab"},
  };
  // rfind from position 0 tests only the start of the text: "order_shipped" gives "Order", while
  // "offer_received" matches no prefix and no exact name and ends as none.
  for (const auto& [prefix, label] : prefixes)
    if (type->rfind(prefix, 0) == 0) return std::string(label);
  static const std::pair<const char*, const char*> exact[] = {
      {"welcome", "Welcome"}, {"general", "General"}, {"app_update", "Update"}, {"system", "System"}};
  for (const auto& [name, label] : exact)
    if (*type == name) return std::string(label);
  return std::nullopt;
}

}  // namespace hub::notifications
