/*
 * Turns a collaboration's raw JSON lists into the typed records of the Activity tab, and reads and
 * prints their dates. activityTabRecords goes through the three lists, skips entries that are not
 * objects and keeps the rest in the order received. Amounts stay text throughout, and a record
 * whose date cannot be read is kept without one.
 */
#include "features/collaboration/data/collaboration_activity.h"

#include "features/collaboration/data/collaboration.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_fields.h"

namespace hub::collaboration {

using nlohmann::json;

namespace {

std::string activityText(const json& item, const char* key, std::string fallback = {}) {
  return platform::optionalAsReceived(item, key).value_or(std::move(fallback));
}

ActivityRecord activityOf(const json& item) {
  ActivityRecord r;
  if (const json* id = platform::member(item, "id")) r.id = platform::asIntTruncating(*id);
  r.activityType = activityText(item, "activity_type");
  r.title = activityText(item, "title");
  r.description = activityText(item, "description");
  r.quantity = activityText(item, "quantity");
  r.unit = activityText(item, "unit");
  r.valueAmount = activityText(item, "value_amount");
  r.recordDate = collaborationDate(platform::member(item, "record_date"));
  return r;
}

}  // namespace

std::optional<platform::DateTime> collaborationDate(const json* value) {
  // get<std::string>() throws on a JSON value of another type, so a number or a null ends here as
  // no date.
  if (!value || !value->is_string()) return std::nullopt;
  // A zoned time parses as UTC and shows its UTC day; an unzoned one keeps its wall clock.
  return platform::DateTime::parseIso(value->get<std::string>());
}

// The day printed can differ from the day written: 2025-01-05T23:30:00-02:00 is 01:30 UTC on the
// 6th, so it reads "Jan 6, 2025".
std::string collaborationDateText(const std::optional<platform::DateTime>& date) {
  return date ? platform::formatDate(*date, "MMM d, yyyy") : std::string();
}

std::string capitalised(const std::string& text) { return statusLabel(text); }

ActivityTabRecords activityTabRecords(const CollaborationLists& lists) {
  ActivityTabRecords out;
  for (const json& item : lists.activityRecords)
    if (item.is_object()) out.activities.push_back(activityOf(item));
  for (const json& item : lists.hatchRecords) {
    if (!item.is_object()) continue;
    // The "0" is given again because this initialiser replaces HatchRecord's own default; without
    // it a missing count would become empty text.
    out.hatches.push_back({.chicksHatched = activityText(item, "chicks_hatched", "0"),
                           .recordDate = collaborationDate(platform::member(item, "record_date"))});
  }
  for (const json& item : lists.lossRecords) {
    if (!item.is_object()) continue;
    out.losses.push_back({.itemType = activityText(item, "item_type", "Loss"),
                          .quantity = activityText(item, "quantity"),
                          .recordDate = collaborationDate(platform::member(item, "record_date"))});
  }
  return out;
}

}  // namespace hub::collaboration
