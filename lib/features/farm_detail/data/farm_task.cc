/*
 * Reads one task from the API's JSON and builds the texts shown for it. Fields are kept as they
 * came, and the date text is parsed only when dateText runs, so a malformed date costs the row its
 * date and not the whole task.
 */
#include "features/farm_detail/data/farm_task.h"

#include <vector>

#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_fields.h"

namespace hub::farm_detail {

FarmTask FarmTask::fromJson(const nlohmann::json& object) {
  FarmTask task;
  task.id = platform::optionalInt(object, "id");
  task.title = platform::optionalAsReceived(object, "title");
  task.description = platform::optionalAsReceived(object, "description");
  task.taskType = platform::optionalAsReceived(object, "task_type");
  task.taskDate = platform::optionalText(object, "task_date");
  // Assigned only when there is a value, so the struct's default survives otherwise.
  if (auto status = platform::optionalAsReceived(object, "status")) task.status = *status;
  return task;
}

std::string FarmTask::heading() const { return title.value_or("Task"); }

std::string FarmTask::dateText() const {
  if (!taskDate) return "";
  auto date = platform::DateTime::parseIso(*taskDate);
  if (!date) return "";
  return platform::formatDate(date->toLocal(), "yMMMd");
}

std::string FarmTask::subtitle() const {
  std::vector<std::string> parts;
  // Without a date the line begins with the type, as in "general · Weed the beds".
  if (auto date = dateText(); !date.empty()) parts.push_back(date);
  parts.push_back(taskType.value_or("general"));
  if (description) parts.push_back(*description);
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " · " : "") + parts[i];
  return out;
}

}  // namespace hub::farm_detail
