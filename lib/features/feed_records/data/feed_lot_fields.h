#pragma once
// The feed-lot record as the lot pages read and send it. Lots stay the back
// end's JSON objects; these are the rules every page applies to them.
//
// A lot's usage period travels as whole UTC days (midnight UTC of the first
// day, 23:59:59 UTC of the last) and is shown by its UTC calendar date, so
// the day a farmer picked is the day shown in every time zone.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/calendar_date.h"
#include "platform/intl/date_time.h"

namespace hub::feed_records {

// The five feed types: value sent, label shown.
const std::vector<std::pair<std::string, std::string>>& feedTypeOptions();

// "feed_name", or "Feed".
std::string feedLotName(const nlohmann::json& lot);
// "Whole farm", "Selected groups", "—" without a scope, any other text as it is.
std::string feedLotScopeLabel(const nlohmann::json& lot);
// "group_ids" as an ordered set: whole numbers kept, other numbers truncated,
// anything else skipped, repeats dropped; none when it is not an array.
std::vector<std::int64_t> feedLotGroupIds(const nlohmann::json& lot);
// The timestamp under `key` ("usage_start", "usage_end"); none when missing or unreadable.
std::optional<platform::DateTime> feedLotTimestamp(const nlohmann::json& lot, const char* key);
// The UTC calendar day of a stored timestamp.
engine::CalendarDate utcCalendarDay(const platform::DateTime& timestamp);
// "2024-03-05T00:00:00.000Z" / "2024-03-05T23:59:59.000Z" of a picked day.
std::string usageStartTimestamp(engine::CalendarDate day);
std::string usageEndTimestamp(engine::CalendarDate day);

// A picked day as "Mar 5, 2024".
std::string pickedDayText(engine::CalendarDate day);
// Today's local calendar day, moved by `days`.
engine::CalendarDate localDayFromToday(int days = 0);

// The list card's subtitle: scope · kg · start day [→ end day].
std::string feedLotListSubtitle(const nlohmann::json& lot);

// Shown when a period's last day comes before its first.
inline constexpr const char* kUsageEndBeforeStart = "The usage end cannot be before the usage start";
// None when the period is sound.
std::optional<std::string> usagePeriodError(engine::CalendarDate start, std::optional<engine::CalendarDate> end);

struct NewFeedLot {
  std::string name;  // as typed
  std::string feedType;
  double totalQuantityKg = 0;
  engine::CalendarDate start;
  std::optional<engine::CalendarDate> end;
  bool wholeFarm = true;
  std::vector<std::int64_t> groupIds;  // in the order they were ticked
  std::string notes;                   // as typed
  std::string purchaseCost;            // as typed
};
// The POST body, keys in the order the back end documents them.
nlohmann::json feedLotCreateBody(const NewFeedLot& lot);

struct FeedLotChange {
  std::string name, purchaseCost, notes;  // as typed
  engine::CalendarDate start;
  std::optional<engine::CalendarDate> end;
};
// What the edit dialog starts from.
FeedLotChange feedLotChangeFrom(const nlohmann::json& lot, engine::CalendarDate today);
// The PATCH body: an emptied, zero or unreadable cost clears the stored one.
nlohmann::json feedLotEditBody(const FeedLotChange& change);

}  // namespace hub::feed_records
