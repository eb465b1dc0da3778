#pragma once
// What the farm tasks screen reads from and sends for a task.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_detail {

// "task_date" written "yMMMd" as a day of the device's own calendar: a value
// with a zone designator is read in the local zone, so a task created for
// 5 March (local midnight, sent in UTC) reads Mar 5 in every zone, never
// Mar 4. "" when absent or unreadable.
std::string taskDateText(const nlohmann::json& task);
// The date, the type ("general" when missing) and the description, joined by " · ".
std::string taskSubtitle(const nlohmann::json& task);
// "status" as received, "pending" when missing.
std::string taskStatus(const nlohmann::json& task);

// The creation body: the date in UTC with the designator Z, the type trimmed
// ("general" when blank), the title trimmed, a trimmed description only when
// it is not blank.
nlohmann::json farmTaskCreationBody(std::int64_t farmId, const std::string& title, const std::string& taskType,
                                    const std::string& description, const platform::DateTime& taskDate);

}  // namespace hub::farm_detail
