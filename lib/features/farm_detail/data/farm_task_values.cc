#include "features/farm_detail/data/farm_task_values.h"

#include "core/utils/text.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

using nlohmann::json;

std::string taskDateText(const json& task) {
  auto text = platform::stringAt(task, "task_date");
  if (!text) return "";
  auto date = platform::DateTime::parseIso(*text);
  if (!date) return "";
  return platform::formatDate(date->toLocal(), "yMMMd");
}

std::string taskStatus(const json& task) {
  const json* v = platform::member(task, "status");
  return v && !v->is_null() ? platform::textAsReceived(*v) : "pending";
}

std::string taskSubtitle(const json& task) {
  std::vector<std::string> parts;
  if (auto date = taskDateText(task); !date.empty()) parts.push_back(date);
  const json* type = platform::member(task, "task_type");
  parts.push_back(type && !type->is_null() ? platform::textAsReceived(*type) : "general");
  if (const json* d = platform::member(task, "description"); d && !d->is_null())
    parts.push_back(platform::textAsReceived(*d));
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " · " : "") + parts[i];
  return out;
}

json farmTaskCreationBody(std::int64_t farmId, const std::string& title, const std::string& taskType,
                          const std::string& description, const platform::DateTime& taskDate) {
  const std::string type = trim(taskType);
  json body = {{"farm_id", farmId},
               {"task_date", taskDate.toUtc().toIso8601()},
               {"task_type", type.empty() ? "general" : type},
               {"title", trim(title)}};
  if (auto d = trim(description); !d.empty()) body["description"] = d;
  return body;
}

}  // namespace hub::farm_detail
