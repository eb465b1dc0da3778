#pragma once
// FarmTask: one of a farm's tasks, as "/farmers/farms/<farm>/tasks" gives it
// to the tasks screen.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_detail {

struct FarmTask {
  std::optional<std::int64_t> id;
  // As received (a number shows as its digits); none when missing or null.
  std::optional<std::string> title, description, taskType, taskDate;
  // As received, "pending" when missing or null.
  std::string status = "pending";

  // Lenient: a member that is missing or null reads as none.
  static FarmTask fromJson(const nlohmann::json& object);

  // The title, "Task" when there is none.
  std::string heading() const;
  // "task_date" written "yMMMd" as a day of the device's own calendar: a
  // value with a zone designator is read in the local zone, so a task created
  // for 5 March (local midnight, sent in UTC) reads Mar 5 in every zone,
  // never Mar 4. "" when absent or unreadable.
  std::string dateText() const;
  // The date, the type ("general" when missing) and the description, joined by " · ".
  std::string subtitle() const;
};

}  // namespace hub::farm_detail
