/*
 * Maps user roles and notification types to fixed colours and icons, and makes the scrim for
 * images. Role and notification colours take no theme, so they are the same in light and dark; the
 * scrim alone is read from the theme's scheme. Both text lookups end in a default, so an unknown
 * or empty string still gives something to draw.
 */
#include "core/theme/quorvel_tokens.h"

#include <unordered_map>

#include "core/theme/app_theme_scope.h"
#include "core/theme/theme_description.h"

namespace hub::theme {

using engine::Color;

// Both admin roles share one red. Text that matches no test, such as "Farmer" with a capital,
// falls through to the last line.
Color QuorvelTokens::roleColor(std::string_view role) {
  if (role == "admin" || role == "super_admin") return 0xFFC62828;
  if (role == "farmer") return 0xFF43A047;
  if (role == "farm_employee") return 0xFF3949AB;
  if (role == "customer") return 0xFF1E88E5;
  return 0xFF1565C0;
}

NotificationStyle QuorvelTokens::notificationStyle(std::string_view type) {
  // Built on the first call and kept for the run. The keys are views that own no text, which works
  // because they point at string literals; a key taken from a temporary string would dangle. A
  // second entry with the same key would be dropped without an error.
  static const std::unordered_map<std::string_view, NotificationStyle> kStyles = {
      {"message_new", {0xFF4CAF50, "chat_bubble"}},
      {"order_placed", {0xFF1565C0, "shopping_cart"}},
      {"order_confirmed", {0xFF2E7D32, "check_circle"}},
      {"order_processing", {0xFFE65100, "sync"}},
      {"order_shipped", {0xFF3949AB, "local_shipping"}},
      {"order_delivered", {0xFF2E7D32, "inventory_2"}},
      {"order_cancelled", {0xFFC62828, "cancel"}},
      {"offer_received", {0xFFE64A19, "local_offer"}},
      {"offer_countered", {0xFFE65100, "swap_horiz"}},
      {"offer_accepted", {0xFF2E7D32, "handshake"}},
      {"offer_declined", {0xFF78716C, "block"}},
      {"offer_updated", {0xFF1565C0, "edit"}},
      {"offer_cancelled", {0xFF78716C, "cancel_schedule_send"}},
      {"product_approved", {0xFF2E7D32, "verified"}},
      {"farm_approved", {0xFF2E7D32, "verified"}},
      {"verification_approved", {0xFF2E7D32, "verified"}},
      {"product_rejected", {0xFFC62828, "block"}},
      {"farm_rejected", {0xFFC62828, "block"}},
      {"verification_rejected", {0xFFC62828, "block"}},
      {"product_sold_out", {0xFFE65100, "remove_shopping_cart"}},
      {"product_low_stock", {0xFFF9A825, "warning_amber"}},
      {"farm_alert", {0xFFF9A825, "warning_amber"}},
      {"knowledge_response_new", {0xFF1565C0, "question_answer"}},
      {"knowledge_response_accepted", {0xFFF9A825, "emoji_events"}},
      {"knowledge_rating_received", {0xFFF9A825, "star"}},
      {"knowledge_request_moderated", {0xFFC62828, "shield"}},
      {"knowledge_response_moderated", {0xFFC62828, "shield"}},
      {"admin_alert", {0xFFC62828, "admin_panel_settings"}},
      {"admin_new_farm", {0xFF00897B, "agriculture"}},
      {"admin_new_product", {0xFF1565C0, "storefront"}},
      {"admin_new_order", {0xFF3949AB, "receipt_long"}},
      {"admin_flag_submitted", {0xFFC62828, "flag"}},
      {"verification_submitted", {0xFF1565C0, "upload_file"}},
      {"collaboration_invited", {0xFF3949AB, "group_add"}},
      {"collaboration_sale_recorded", {0xFF2E7D32, "paid"}},
      {"collaboration_payout_recorded", {0xFF2E7D32, "payments"}},
      {"collaboration_profit_calculated", {0xFF3949AB, "calculate"}},
      {"collaboration_change_requested", {0xFFE65100, "pending_actions"}},
      {"collaboration_deletion_requested", {0xFFC62828, "delete_forever"}},
      {"collaboration_member_removal_requested", {0xFFE65100, "person_remove"}},
      {"welcome", {0xFFFF7A00, "celebration"}},
      {"general", {0xFF1565C0, "campaign"}},
      {"app_update", {0xFF2E7D32, "system_update_alt"}},
  };
  // The view is looked up as it is, with no std::string made for it. The style is returned as a
  // copy, so a caller may change it without affecting later lookups.
  auto it = kStyles.find(type);
  if (it != kStyles.end()) return it->second;
  return {0xFF78716C, "notifications"};
}

// The caller chooses only the opacity; the colour follows the theme's shadow role.
Color QuorvelTokens::imageScrim(const ThemeDescription& theme, double alpha) {
  return theme.colorScheme.shadow.withOpacity(alpha);
}

Color QuorvelTokens::imageScrim(engine::BuildContext& context, double alpha) {
  return imageScrim(themeOf(context), alpha);
}

}  // namespace hub::theme
