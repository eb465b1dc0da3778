/*
 * Builds the JSON for a new task from the form's raw texts, cleaning them here so that callers
 * need not.
 */
#include "features/farm_detail/data/farm_task_values.h"

#include "core/utils/text.h"

namespace hub::farm_detail {

using nlohmann::json;

json farmTaskCreationBody(std::int64_t farmId, const std::string& title, const std::string& taskType,
                          const std::string& description, const platform::DateTime& taskDate) {
  const std::string type = trim(taskType);
  json body = {{"farm_id", farmId},
               {"task_date", taskDate.toUtc().toIso8601()},
               {"task_type", type.empty() ? "general" : type},
               {"title", trim(title)}};
  // Tested after trimming: a description of "   " leaves the key out instead of sending an empty
  // text.
  if (auto d = trim(description); !d.empty()) body["description"] = d;
  return body;
}

}  // namespace hub::farm_detail
