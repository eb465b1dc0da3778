/*
 * Works out from a push message's data where it leads. An action URL has priority; the
 * notification type is looked up in a fixed table only when that URL is missing or blank. Nothing
 * here navigates: callers get a destination, test for external links themselves and open it.
 */
#include "core/push/push_routes.h"

#include <initializer_list>
#include <utility>

#include "core/utils/text.h"
#include "platform/json/json_values.h"

namespace hub {
namespace {

// Treats a missing key and a null value alike, as nothing.
std::optional<std::string> textOf(const PushData& data, const char* key) {
  auto it = data.find(key);
  if (it == data.end() || it->second.is_null()) return std::nullopt;
  return platform::textAsReceived(it->second);
}

const std::map<std::string, std::string>& typeRoutes() {
  // Built on the first call and never freed, so lookups during process exit cannot meet a
  // destroyed map.
  static const auto* table = [] {
    auto* m = new std::map<std::string, std::string>();
    auto put = [m](std::initializer_list<const char*> types, const char* route) {
      // A type listed twice would keep the route of its last listing.
      for (const char* t : types) (*m)[t] = route;
    };
    put({"message_new"}, "/chat");
    put({"order_placed", "order_confirmed", "order_processing", "order_shipped", "order_delivered", "order_cancelled"},
        "/marketplace/orders");
    put({"product_approved", "product_rejected", "product_sold_out", "product_low_stock"}, "/marketplace");
    put({"farm_approved", "farm_rejected", "farm_alert"}, "/farms");
    put({"knowledge_response_new", "knowledge_response_accepted", "knowledge_rating_received",
         "knowledge_request_moderated", "knowledge_response_moderated"},
        "/knowledge");
    put({"admin_alert"}, "/admin/dashboard");
    put({"admin_new_farm"}, "/admin/farms");
    put({"admin_new_product", "admin_new_order"}, "/admin/market");
    put({"admin_flag_submitted"}, "/knowledge");
    put({"verification_submitted"}, "/admin/verifications");
    put({"verification_approved", "verification_rejected"}, "/profile/verification");
    put({"system", "welcome", "general", "app_update"}, "/home");
    put({"collaboration_invited", "collaboration_sale_recorded", "collaboration_profit_calculated",
         "collaboration_payout_recorded", "collaboration_deletion_requested", "collaboration_change_requested",
         "collaboration_member_removal_requested"},
        "/collaborations");
    put({"booking_reminder"}, "/booking");
    return m;
  }();
  return *table;
}

}  // namespace

std::optional<std::string> extractActionUrl(const PushData& data) {
  auto text = textOf(data, "action_url");
  if (!text) return std::nullopt;
  auto trimmed = trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

bool isExternalUrl(const std::string& text) {
  const auto t = trim(text);
  return t.rfind("http://", 0) == 0 || t.rfind("https://", 0) == 0;
}

std::optional<std::string> routeForNotificationType(const std::string& type) {
  auto it = typeRoutes().find(type);
  if (it == typeRoutes().end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> resolveRouteFromMessage(const PushData& data) {
  if (auto action = extractActionUrl(data)) {
    // Taking front() is valid because extractActionUrl never returns empty text. "farms/7" becomes
    // "/farms/7"; an external URL gets the slash too, so callers must test isExternalUrl on the
    // action URL first.
    return action->front() == '/' ? *action : "/" + *action;
  }
  auto it = data.find("notification_type");
  // The type must be a JSON string here; a number or an empty string gives no route.
  if (it != data.end() && it->second.is_string() && !it->second.get<std::string>().empty()) {
    return routeForNotificationType(it->second.get<std::string>());
  }
  return std::nullopt;
}

}  // namespace hub
