/*
 * Builds one farm's briefing from the answer, keeping the figures as text so that a missing one
 * shows as "null" rather than as a false 0.
 */
#include "features/engagement/data/morning_briefing.h"

#include "features/engagement/data/engagement_values.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {

MorningBriefing MorningBriefing::fromJson(const nlohmann::json& json) {
  // Checked before any member is read, so a wrong answer throws instead of yielding a briefing
  // full of placeholders.
  const auto& object = platform::requireObject(json, "briefing");
  MorningBriefing briefing{.farmName = platform::optionalText(object, "farm_name"),
                           .currentStreak = shownAsReceived(object, "current_streak"),
                           .eggsYesterday = shownAsReceived(object, "eggs_yesterday"),
                           .loggedToday = platform::boolAt(object, "logged_today").value_or(false),
                           .pendingTasks = shownAsReceived(object, "pending_tasks"),
                           .bookingsToday = shownAsReceived(object, "bookings_today")};
  // Tips keep the order of the list.
  for (const auto& tip : platform::arrayAt(object, "tips")) briefing.tips.push_back(platform::textAsReceived(tip));
  return briefing;
}

}  // namespace hub::engagement
