#pragma once
// What the farm tasks screen sends for a new task.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_detail {

// The creation body: the date in UTC with the designator Z, the type trimmed
// ("general" when blank), the title trimmed, a trimmed description only when
// it is not blank.
nlohmann::json farmTaskCreationBody(std::int64_t farmId, const std::string& title, const std::string& taskType,
                                    const std::string& description, const platform::DateTime& taskDate);

}  // namespace hub::farm_detail
