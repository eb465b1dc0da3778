#include "core/offline/local_daily_farm_log.h"

#include <cmath>

#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::offline {

namespace {

using nlohmann::json;

// Counts: a whole number stays, any other number is cut to its integer
// part, anything else (absent, text, other) is 0.
std::int64_t count(const json &record, const char *key) {
  const json *v = platform::member(record, key);
  if (!v)
    return 0;
  if (v->is_number_integer())
    return v->get<std::int64_t>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
      return 0;
    return static_cast<std::int64_t>(std::trunc(d));
  }
  return 0;
}

std::optional<double> real(const json &record, const char *key) {
  const json *v = platform::member(record, key);
  if (!v || !v->is_number())
    return std::nullopt;
  return v->get<double>();
}

std::int64_t requiredId(const json &record, const char *key) {
  const json *v = platform::member(record, key);
  if (!v || !v->is_number_integer())
    throw LocalRowError(std::string("daily log without an integer \"") + key +
                        "\"");
  return v->get<std::int64_t>();
}

std::optional<std::string> text(const json &record, const char *key) {
  const json *v = platform::member(record, key);
  if (!v || v->is_null())
    return std::nullopt;
  return platform::textAsReceived(*v);
}

// Counts read back from the table: an empty column is 0.
std::int64_t storedCount(const json &row, const char *column) {
  return optionalInt(row, column).value_or(0);
}

} // namespace

std::optional<DateTime> readLogDate(const json &value) {
  if (value.is_number_integer())
    return localDateTime(value.get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
      return std::nullopt;
    return localDateTime(static_cast<std::int64_t>(d));
  }
  if (!value.is_string())
    return std::nullopt;
  const auto &s = value.get_ref<const std::string &>();
  // "20240501" is a basic ISO date; longer digit text is epoch milliseconds.
  if (auto parsed = DateTime::parseIso(s))
    return parsed;
  if (auto millis = platform::parseInteger(s, platform::Blanks::Refuse))
    return localDateTime(*millis);
  return std::nullopt;
}

LocalDailyFarmLog LocalDailyFarmLog::fromApiRow(const json &record) {
  if (!record.is_object())
    throw LocalRowError("daily log record is not an object");
  LocalDailyFarmLog log;
  log.serverId = requiredId(record, "id");
  log.farmServerId = requiredId(record, "farm_id");
  if (const json *g = platform::member(record, "group_id");
      g && g->is_number_integer())
    log.groupId = g->get<std::int64_t>();
  const json *group = platform::member(record, "recording_group");
  if (const json *groupName =
          group ? platform::member(*group, "name") : nullptr;
      groupName && !groupName->is_null())
    log.groupName = platform::textAsReceived(*groupName);
  else
    log.groupName = text(record, "group_name");
  const json *date = platform::member(record, "log_date");
  auto day = date ? readLogDate(*date) : std::nullopt;
  if (!day)
    throw LocalRowError("daily log " + std::to_string(log.serverId) +
                        " has no readable \"log_date\"");
  log.logDate = day->toLocal().startOfDay();
  log.eggsCollected = count(record, "eggs_collected");
  log.eggsBroken = count(record, "eggs_broken");
  log.eggsSold = count(record, "eggs_sold");
  log.eggsStored = count(record, "eggs_stored");
  log.eggSizeS = count(record, "egg_size_s");
  log.eggSizeM = count(record, "egg_size_m");
  log.eggSizeL = count(record, "egg_size_l");
  log.eggSizeXl = count(record, "egg_size_xl");
  log.eggPriceSMwk = real(record, "egg_price_s_mwk");
  log.eggPriceMMwk = real(record, "egg_price_m_mwk");
  log.eggPriceLMwk = real(record, "egg_price_l_mwk");
  log.eggPriceXlMwk = real(record, "egg_price_xl_mwk");
  log.feedQuantity = real(record, "feed_quantity").value_or(0);
  log.feedCostPerUnit = real(record, "feed_cost_per_unit");
  log.mortalityCount = count(record, "mortality_count");
  log.notes = text(record, "notes");
  log.payload = record;
  log.cachedAt = DateTime::now();
  return log;
}

LocalDailyFarmLog LocalDailyFarmLog::fromDbMap(const json &row) {
  LocalDailyFarmLog log;
  log.serverId = requireInt(row, "server_id");
  log.farmServerId = requireInt(row, "farm_server_id");
  log.groupId = optionalInt(row, "group_id");
  log.groupName = optionalText(row, "group_name");
  log.logDate = requireDateTime(row, "log_date");
  log.eggsCollected = storedCount(row, "eggs_collected");
  log.eggsBroken = storedCount(row, "eggs_broken");
  log.eggsSold = storedCount(row, "eggs_sold");
  log.eggsStored = storedCount(row, "eggs_stored");
  log.eggSizeS = storedCount(row, "egg_size_s");
  log.eggSizeM = storedCount(row, "egg_size_m");
  log.eggSizeL = storedCount(row, "egg_size_l");
  log.eggSizeXl = storedCount(row, "egg_size_xl");
  log.eggPriceSMwk = optionalReal(row, "egg_price_s_mwk");
  log.eggPriceMMwk = optionalReal(row, "egg_price_m_mwk");
  log.eggPriceLMwk = optionalReal(row, "egg_price_l_mwk");
  log.eggPriceXlMwk = optionalReal(row, "egg_price_xl_mwk");
  log.feedQuantity = optionalReal(row, "feed_quantity").value_or(0);
  log.feedCostPerUnit = optionalReal(row, "feed_cost_per_unit");
  log.mortalityCount = storedCount(row, "mortality_count");
  log.notes = optionalText(row, "notes");
  log.payload = jsonObjectColumn(row, "payload_json");
  log.cachedAt = requireDateTime(row, "cached_at");
  return log;
}

json LocalDailyFarmLog::toDbMap() const {
  return {
      {"server_id", serverId},
      {"farm_server_id", farmServerId},
      {"group_id", orNull(groupId)},
      {"group_name", orNull(groupName)},
      {"log_date", localMidnightMillis(logDate)},
      {"eggs_collected", eggsCollected},
      {"eggs_broken", eggsBroken},
      {"eggs_sold", eggsSold},
      {"eggs_stored", eggsStored},
      {"egg_size_s", eggSizeS},
      {"egg_size_m", eggSizeM},
      {"egg_size_l", eggSizeL},
      {"egg_size_xl", eggSizeXl},
      {"egg_price_s_mwk", orNull(eggPriceSMwk)},
      {"egg_price_m_mwk", orNull(eggPriceMMwk)},
      {"egg_price_l_mwk", orNull(eggPriceLMwk)},
      {"egg_price_xl_mwk", orNull(eggPriceXlMwk)},
      {"feed_quantity", feedQuantity},
      {"feed_cost_per_unit", orNull(feedCostPerUnit)},
      {"mortality_count", mortalityCount},
      {"notes", orNull(notes)},
      {"payload_json", payload ? json(payload->dump()) : json(nullptr)},
      {"cached_at", toMillis(cachedAt)},
  };
}

} // namespace hub::offline
