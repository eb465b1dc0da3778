#pragma once
// NotificationPreferences: the user's record of "/engagement/notification-
// preferences": which kinds of notification come as pushes, which also by
// SMS when the server offers it, and quiet hours in whole UTC hours. The
// whole record is sent back on save, rows the role does not show as loaded.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::engagement {

class EngagementService;

enum class PrefAudience { everyone, farmers, customers };

struct PrefRow {
  std::string key;
  std::string title;
  std::string subtitle;
  std::string icon;
  PrefAudience audience = PrefAudience::everyone;
};

// The push rows and the per-kind SMS rows, in the order of the body.
const std::vector<PrefRow>& pushPreferenceRows();
const std::vector<PrefRow>& smsPreferenceRows();

// Who sees a row: farmers the farmers' rows, customers the customers' (no
// role counts as "customer"), everyone else only the rows of everyone.
bool showsRow(const std::optional<std::string>& role, PrefAudience audience);

struct NotificationPreferences {
  std::map<std::string, bool> switches;  // push and per-kind SMS keys; missing: on
  bool smsEnabled = false;
  std::optional<int> quietHoursStart, quietHoursEnd;  // 0..23, none: off
  bool smsOffered = false;                            // "sms_available"
  bool hasPhone = false;                              // "has_phone_number"

  // Switches are off only for the JSON false, "sms_enabled" and the two
  // answer-only flags on only for the JSON true; a quiet hour is truncated
  // from a number, off when missing or null. Throws for a quiet hour of
  // another kind, or an answer that is no object.
  static NotificationPreferences fromJson(const nlohmann::json& json);
  // The 15 keys (13 push switches, the quiet hours), then the 7 SMS keys
  // only when SMS is offered.
  nlohmann::ordered_json body() const;

  bool on(const std::string& key) const;

  bool operator==(const NotificationPreferences&) const = default;
};

engine::Task<NotificationPreferences> loadNotificationPreferences(std::shared_ptr<EngagementService> service);
engine::Task<void> saveNotificationPreferences(std::shared_ptr<EngagementService> service,
                                               NotificationPreferences preferences);

}  // namespace hub::engagement
