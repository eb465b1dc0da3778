#pragma once
// The records of a collaboration's Activity tab, typed from the server's
// lists (or the device's copy): activity records, hatch records and loss
// records. Values that the tab shows as received ("1500", "12.5") are kept
// as their text form; a missing one is empty unless noted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/collaboration/data/collaboration_lists.h"
#include "platform/intl/date_time.h"

namespace hub::collaboration {

struct ActivityRecord {
  std::optional<std::int64_t> id;  // none on the device's copy: no edit, no delete
  std::string activityType, title, description, quantity, unit, valueAmount;
  std::optional<platform::DateTime> recordDate;
};

struct HatchRecord {
  std::string chicksHatched = "0";
  std::optional<platform::DateTime> recordDate;
};

struct LossRecord {
  std::string itemType = "Loss";
  std::string quantity;
  std::optional<platform::DateTime> recordDate;
};

struct ActivityTabRecords {
  std::vector<ActivityRecord> activities;
  std::vector<HatchRecord> hatches;
  std::vector<LossRecord> losses;
};

ActivityTabRecords activityTabRecords(const CollaborationLists& lists);

// An ISO-8601 date or date-time: with a zone, its UTC calendar day; without
// one, the day as written. None when absent or not a date.
std::optional<platform::DateTime> collaborationDate(const nlohmann::json* value);
// "Jan 5, 2025"; empty for none.
std::string collaborationDateText(const std::optional<platform::DateTime>& date);
// The first character upper-cased, the rest as it is.
std::string capitalised(const std::string& text);

}  // namespace hub::collaboration
