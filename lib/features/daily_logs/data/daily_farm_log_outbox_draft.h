#pragma once
// DailyFarmLogOutboxDraft: what a new outbox row is made of, for creating
// several rows in one go.

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::offline {

struct DailyFarmLogOutboxDraft {
  std::int64_t farmServerId = 0;
  std::optional<std::int64_t> groupId;
  platform::DateTime logDate;
  nlohmann::json payload;
};

}  // namespace hub::offline
