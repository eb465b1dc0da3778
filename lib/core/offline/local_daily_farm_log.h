#pragma once
// LocalDailyFarmLog: one cached daily farm log of the server, keyed by its
// server id, as the daily logs' read cache keeps it.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::offline {

struct LocalDailyFarmLog {
  std::int64_t serverId = 0;
  std::int64_t farmServerId = 0;
  std::optional<std::int64_t> groupId;
  std::optional<std::string> groupName;
  // Local midnight of the log's calendar day.
  platform::DateTime logDate;
  std::int64_t eggsCollected = 0, eggsBroken = 0, eggsSold = 0, eggsStored = 0;
  std::int64_t eggSizeS = 0, eggSizeM = 0, eggSizeL = 0, eggSizeXl = 0;
  std::optional<double> eggPriceSMwk, eggPriceMMwk, eggPriceLMwk, eggPriceXlMwk;
  double feedQuantity = 0;
  std::optional<double> feedCostPerUnit;
  std::int64_t mortalityCount = 0;
  std::optional<std::string> notes;
  std::optional<nlohmann::json> payload;
  platform::DateTime cachedAt;

  // From a server record. Throws LocalRowError when "id" or "farm_id" is not
  // an integer or "log_date" cannot be read as a day: a log is never cached
  // under a guessed date.
  static LocalDailyFarmLog fromApiRow(const nlohmann::json& record);
  static LocalDailyFarmLog fromDbMap(const nlohmann::json& row);
  nlohmann::json toDbMap() const;
};

// The calendar day a server's "log_date" names: ISO-8601 date or date-time
// text, digit text or an integer of epoch milliseconds. None for anything else.
std::optional<platform::DateTime> readLogDate(const nlohmann::json& value);

}  // namespace hub::offline
