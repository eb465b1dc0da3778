/*
 * Holds the tables of notification kinds and moves the user's record between JSON and
 * NotificationPreferences. The two row tables drive both directions: fromJson reads a switch for
 * each row's key and body writes them back, so a row added to a table is loaded and saved with no
 * other change here. showsRow only decides visibility; hidden rows are still loaded and kept in
 * the record. Loading parses the awaited answer, and saving sends what body builds.
 */
#include "features/engagement/data/notification_preferences.h"

#include <cmath>
#include <stdexcept>

#include "features/engagement/data/engagement_service.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
namespace {

using A = PrefAudience;

// A missing or null hour means off, but a value of another kind throws. Were it read as off too,
// the next save would send null in its place.
std::optional<int> quietHour(const nlohmann::json& json, const char* key) {
  const auto* value = platform::member(json, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_number()) throw std::runtime_error(std::string("The preference ") + key + " is not an hour");
  const double hour = std::trunc(value->get<double>());
  // Must come before the cast to int, which is undefined for a value out of range. 22.7 passes as
  // 22; 1e9 throws.
  if (!std::isfinite(hour) || std::fabs(hour) > 1e6)
    throw std::runtime_error(std::string("The preference ") + key + " is not an hour");
  return static_cast<int>(hour);
}

// An hour that is off is written as an explicit null, so the key is present in the body either
// way.
void putHour(nlohmann::ordered_json& body, const char* key, const std::optional<int>& hour) {
  if (hour)
    body[key] = *hour;
  else
    body[key] = nullptr;
}

}  // namespace

// Each key is both the JSON name and the index into switches, so renaming one changes what is read
// and sent. The table is built on the first call and lives until the program ends, so callers may
// keep the reference.
const std::vector<PrefRow>& pushPreferenceRows() {
  static const std::vector<PrefRow> rows = {
      {"chat_messages", "Chat messages", "New direct messages and replies", "chat_bubble_outline", A::everyone},
      {"order_updates", "Order updates", "When your order is confirmed, shipped, delivered, or cancelled",
       "local_shipping", A::everyone},
      {"knowledge_replies", "Knowledge replies", "When someone answers your question or accepts your answer",
       "question_answer", A::everyone},
      {"collaboration_events", "Collaboration events",
       "Invites, sales, payouts, and approval requests in your collaborations", "groups", A::everyone},
      {"booking_reminders", "Booking reminders", "Upcoming visits and reminders from the booking calendar", "event",
       A::farmers},
      {"crm_follow_up_reminders", "CRM follow-up reminders", "When a sales lead follow-up is due or overdue",
       "contact_phone", A::farmers},
      {"verification_updates", "Verification updates", "When your identity verification is approved or rejected",
       "verified_user", A::everyone},
      {"announcements", "App announcements", "New features, app updates, and platform news", "campaign", A::everyone},
      {"farm_and_product_updates", "Farm & product updates", "Approvals, rejections, sold-out alerts and low stock",
       "agriculture", A::farmers},
      {"log_reminders", "Daily log reminders", "Morning, evening and streak-at-risk nudges", "alarm", A::farmers},
      {"market_pulse", "Market pulse", "Daily summary of fresh produce and trending items", "trending_up",
       A::customers},
      {"cart_reminders", "Cart reminders", "When items in your cart have been waiting", "shopping_cart", A::customers},
      {"price_alerts", "Price alerts", "Restocks and price drops for products you track", "sell", A::customers},
  };
  return rows;
}

// The "sms_" prefix keeps these keys apart from the push keys, as both kinds share one switches
// map: "order_updates" and "sms_order_updates" are separate entries.
const std::vector<PrefRow>& smsPreferenceRows() {
  static const std::vector<PrefRow> rows = {
      {"sms_order_updates", "Orders & offers", "Order status, delivery, and offer negotiations", "local_shipping",
       A::everyone},
      {"sms_booking_reminders", "Booking reminders", "Upcoming visits and booking calendar reminders", "event",
       A::farmers},
      {"sms_crm_follow_up_reminders", "CRM follow-up reminders", "When a sales lead follow-up is due", "contact_phone",
       A::farmers},
      {"sms_farm_and_product_updates", "Farm & product alerts", "Approvals, rejections, sold-out and low stock",
       "agriculture", A::farmers},
      {"sms_verification_updates", "Verification updates", "When identity verification is approved or rejected",
       "verified_user", A::everyone},
      {"sms_collaboration_events", "Collaboration events", "Invites and approval requests in collaborations", "groups",
       A::everyone},
  };
  return rows;
}

bool showsRow(const std::optional<std::string>& role, PrefAudience audience) {
  // An empty role is treated like a missing one. A role that is neither "farmer" nor "customer"
  // matches no restricted audience and sees only the rows for everyone.
  const std::string who = role && !role->empty() ? *role : "customer";
  if (audience == A::everyone) return true;
  return audience == A::farmers ? who == "farmer" : who == "customer";
}

NotificationPreferences NotificationPreferences::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "notification preferences");
  NotificationPreferences p;
  // Fills an entry for every row of both tables, 13 push and 6 SMS, whatever the role. Comparing
  // with false makes a missing switch on.
  for (const auto* rows : {&pushPreferenceRows(), &smsPreferenceRows()})
    for (const auto& row : *rows) p.switches[row.key] = platform::boolAt(json, row.key) != false;
  // The opposite default from the rows above: without an explicit true, SMS stays off.
  p.smsEnabled = platform::boolAt(json, "sms_enabled") == true;
  p.quietHoursStart = quietHour(json, "quiet_hours_start");
  p.quietHoursEnd = quietHour(json, "quiet_hours_end");
  p.smsOffered = platform::boolAt(json, "sms_available") == true;
  p.hasPhone = platform::boolAt(json, "has_phone_number") == true;
  return p;
}

bool NotificationPreferences::on(const std::string& key) const {
  auto it = switches.find(key);
  // An absent key counts as on, the same default fromJson uses, so a record built without loading
  // has all its rows on.
  return it == switches.end() || it->second;
}

// The ordered JSON type keeps insertion order, so the order of these statements is the order of
// the keys. smsOffered and hasPhone come from the server and are not sent back.
nlohmann::ordered_json NotificationPreferences::body() const {
  nlohmann::ordered_json b;
  for (const auto& row : pushPreferenceRows()) b[row.key] = on(row.key);
  putHour(b, "quiet_hours_start", quietHoursStart);
  putHour(b, "quiet_hours_end", quietHoursEnd);
  // Ends the body at 15 keys; with SMS offered it has 22. The SMS switches stay in the record even
  // when they are not sent.
  if (!smsOffered) return b;
  b["sms_enabled"] = smsEnabled;
  for (const auto& row : smsPreferenceRows()) b[row.key] = on(row.key);
  return b;
}

engine::Task<NotificationPreferences> loadNotificationPreferences(std::shared_ptr<EngagementService> service) {
  auto loading = service->getNotificationPreferences();
  auto answer = co_await loading;
  co_return NotificationPreferences::fromJson(answer);
}

// Both parameters are taken by value, so the coroutine owns them while suspended and does not
// depend on the caller's copies.
engine::Task<void> saveNotificationPreferences(std::shared_ptr<EngagementService> service,
                                               NotificationPreferences preferences) {
  auto saving = service->updateNotificationPrefs(preferences.body());
  co_await saving;
}

}  // namespace hub::engagement
