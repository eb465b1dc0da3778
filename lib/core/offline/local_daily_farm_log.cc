/*
 * Converts daily farm logs between three forms: a server record, the log struct and a row of the
 * local cache. Server records are read leniently for figures but strictly for ids and the date,
 * since a log without these could not be filed correctly. The figures of all three conversions run
 * through `forEachFigure`, whose names serve both as JSON keys and as column names. The full
 * server record travels along as the payload, stored as JSON text.
 */
#include "core/offline/local_daily_farm_log.h"

#include <cmath>
#include <type_traits>

#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::offline {

namespace {

using nlohmann::json;

// Counts: a whole number stays, any other number is cut to its integer
// part, anything else (absent, text, other) is 0.
std::int64_t count(const json& record, const char* key) {
  // Truncation goes toward zero: 12.9 becomes 12 and -3.7 becomes -3.
  const json* v = platform::member(record, key);
  if (!v) return 0;
  if (v->is_number_integer()) return v->get<std::int64_t>();
  if (v->is_number_float()) {
    double d = v->get<double>();
    // Casting a double outside the 64-bit range is undefined behaviour, so values near that limit
    // (about 9.22e18), infinities and NaN are turned into 0 first.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return 0;
    return static_cast<std::int64_t>(std::trunc(d));
  }
  return 0;
}

// Null, text or an absent key all give none, which keeps an unknown price apart from a price of 0.
std::optional<double> real(const json& record, const char* key) {
  const json* v = platform::member(record, key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::int64_t requiredId(const json& record, const char* key) {
  const json* v = platform::member(record, key);
  // Stricter than `count`: even 5.0 is refused, because it is held as a floating-point number.
  if (!v || !v->is_number_integer()) throw LocalRowError(std::string("daily log without an integer \"") + key + "\"");
  return v->get<std::int64_t>();
}

std::optional<std::string> text(const json& record, const char* key) {
  const json* v = platform::member(record, key);
  if (!v || v->is_null()) return std::nullopt;
  return platform::textAsReceived(*v);
}

// Counts read back from the table: an empty column is 0.
std::int64_t storedCount(const json& row, const char* column) { return optionalInt(row, column).value_or(0); }

// The day's figures in column order: counts, prices by egg size, feed. The
// readers of a server record and of a row and the row's writer all follow it.
template <typename Log, typename Visit>
void forEachFigure(Log& log, Visit&& visit) {
  // A figure added here is read and written everywhere at once, so the server key and the table
  // column must share its name. `log` may be const, as it is when a row is written.
  visit("eggs_collected", log.eggsCollected);
  visit("eggs_broken", log.eggsBroken);
  visit("eggs_sold", log.eggsSold);
  visit("eggs_stored", log.eggsStored);
  visit("egg_size_s", log.eggSizeS);
  visit("egg_size_m", log.eggSizeM);
  visit("egg_size_l", log.eggSizeL);
  visit("egg_size_xl", log.eggSizeXl);
  visit("egg_price_s_mwk", log.eggPriceSMwk);
  visit("egg_price_m_mwk", log.eggPriceMMwk);
  visit("egg_price_l_mwk", log.eggPriceLMwk);
  visit("egg_price_xl_mwk", log.eggPriceXlMwk);
  visit("feed_quantity", log.feedQuantity);
  visit("feed_cost_per_unit", log.feedCostPerUnit);
  visit("mortality_count", log.mortalityCount);
}

// Counts through `count`, the rest through `real` (an absent feed quantity is 0).
template <typename Count, typename Real>
void readFigures(LocalDailyFarmLog& log, Count count, Real real) {
  forEachFigure(log, [&](const char* key, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    // The field's type picks the reader: integers are counts, the plain double falls back to 0,
    // and optional doubles keep none.
    if constexpr (std::is_same_v<Field, std::int64_t>)
      field = count(key);
    else if constexpr (std::is_same_v<Field, double>)
      field = real(key).value_or(0);
    else
      field = real(key);
  });
}

}  // namespace

std::optional<DateTime> readLogDate(const json& value) {
  if (value.is_number_integer()) return localDateTime(value.get<std::int64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    // A whole float such as 1714521600000.0 is accepted as milliseconds; one with a fraction is
    // refused and not rounded.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18) return std::nullopt;
    return localDateTime(static_cast<std::int64_t>(d));
  }
  if (!value.is_string()) return std::nullopt;
  const auto& s = value.get_ref<const std::string&>();
  // "20240501" is a basic ISO date; longer digit text is epoch milliseconds.
  if (auto parsed = DateTime::parseIso(s)) return parsed;
  if (auto millis = platform::parseInteger(s, platform::Blanks::Refuse)) return localDateTime(*millis);
  return std::nullopt;
}

LocalDailyFarmLog LocalDailyFarmLog::fromApiRow(const json& record) {
  if (!record.is_object()) throw LocalRowError("daily log record is not an object");
  LocalDailyFarmLog log;
  log.serverId = requiredId(record, "id");
  log.farmServerId = requiredId(record, "farm_id");
  // The group is optional, so an id that is not an integer leaves it empty and does not reject the
  // log.
  if (const json* g = platform::member(record, "group_id"); g && g->is_number_integer())
    log.groupId = g->get<std::int64_t>();
  const json* group = platform::member(record, "recording_group");
  // The name inside the nested group wins; the flat "group_name" is used only when that one is
  // absent or null.
  if (const json* groupName = group ? platform::member(*group, "name") : nullptr; groupName && !groupName->is_null())
    log.groupName = platform::textAsReceived(*groupName);
  else
    log.groupName = text(record, "group_name");
  const json* date = platform::member(record, "log_date");
  auto day = date ? readLogDate(*date) : std::nullopt;
  if (!day) throw LocalRowError("daily log " + std::to_string(log.serverId) + " has no readable \"log_date\"");
  // Conversion to local time comes before the cut to midnight, as it can change the day: 23:30 UTC
  // on 1 May is 01:30 on 2 May at UTC+2, so the log belongs to 2 May.
  log.logDate = day->toLocal().startOfDay();
  readFigures(
      log, [&](const char* key) { return count(record, key); }, [&](const char* key) { return real(record, key); });
  log.notes = text(record, "notes");
  log.payload = record;
  log.cachedAt = DateTime::now();
  return log;
}

LocalDailyFarmLog LocalDailyFarmLog::fromDbMap(const json& row) {
  LocalDailyFarmLog log;
  log.serverId = requireInt(row, "server_id");
  log.farmServerId = requireInt(row, "farm_server_id");
  log.groupId = optionalInt(row, "group_id");
  log.groupName = optionalText(row, "group_name");
  log.logDate = requireDateTime(row, "log_date");
  // Same walk as for a server record, but through the column readers, so an empty count column
  // becomes 0 and an empty price stays none.
  readFigures(
      log, [&](const char* column) { return storedCount(row, column); },
      [&](const char* column) { return optionalReal(row, column); });
  log.notes = optionalText(row, "notes");
  log.payload = jsonObjectColumn(row, "payload_json");
  log.cachedAt = requireDateTime(row, "cached_at");
  return log;
}

// The date is written as local midnight in milliseconds, and absent optional values become SQL
// nulls.
json LocalDailyFarmLog::toDbMap() const {
  json row = {
      {"server_id", serverId},
      {"farm_server_id", farmServerId},
      {"group_id", orNull(groupId)},
      {"group_name", orNull(groupName)},
      {"log_date", localMidnightMillis(logDate)},
      {"notes", orNull(notes)},
      {"payload_json", payload ? json(payload->dump()) : json(nullptr)},
      {"cached_at", toMillis(cachedAt)},
  };
  forEachFigure(*this, [&](const char* column, const auto& field) {
    using Field = std::decay_t<decltype(field)>;
    // Optional figures need `orNull`; counts and the feed quantity always hold a value and go in
    // directly.
    if constexpr (std::is_same_v<Field, std::optional<double>>)
      row[column] = orNull(field);
    else
      row[column] = field;
  });
  return row;
}

}  // namespace hub::offline
