#pragma once
// ActivityItem: one entry of the user's activity ("/activities/recent",
// "/activities/all"), with the texts, icon and target its row shows.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::home {

struct ActivityItem {
  std::string activityType = "unknown";
  std::optional<nlohmann::json> activityMetadata;  // an object when present
  platform::DateTime createdAt;

  // Throws platform::JsonFieldError when the entry is not an object, "id" or
  // "user_id" is present but not an integer, "activity_type" not text,
  // "activity_metadata" not an object or "created_at" not a date-time. A
  // missing "created_at" is the moment of parsing.
  static ActivityItem fromJson(const nlohmann::json& json);

  std::string displayTitle() const;
  std::string displayDescription() const;
  // Material Icons glyph name.
  std::string icon() const;
  // The route a tap opens, built only from an integer id in the metadata (an
  // integer or a text of decimal digits; anything else, "/" or "?" included,
  // opens nothing).
  std::optional<std::string> targetRoute() const;

  bool operator==(const ActivityItem&) const = default;
};

// "just now", "5m ago", "3h ago", "2d ago", else the timestamp's own
// "day/month/year" without leading zeros.
std::string formatActivityTime(const platform::DateTime& createdAt, const platform::DateTime& now);

}  // namespace hub::home
