/*
 * Describes the daily log entry fields in one table and derives the checks, the JSON values and
 * the displayed texts from it. A form text is first checked by dailyLogFieldError, then converted
 * by dailyLogFieldValue according to its kind, and buildDailyLogRecord does this for the whole
 * table. dailyLogFieldText goes the other way, from a loaded record to the form.
 */
#include "features/daily_logs/data/daily_farm_log_fields.h"

#include <stdexcept>

#include "core/utils/decimal_amount.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::daily_logs {

using nlohmann::json;
using Kind = DailyLogFieldKind;

// Built once on the first call and never changed, so references to its entries stay valid for the
// rest of the program. A row's last number is its line count, 1 where omitted.
const std::vector<DailyLogField>& dailyLogFields() {
  static const std::vector<DailyLogField> fields = {
      {kEggProductionSection, "Eggs Collected", "eggs_collected", Kind::count},
      {kEggProductionSection, "Broken", "eggs_broken", Kind::count},
      {kEggProductionSection, "Eggs Sold", "eggs_sold", Kind::count},
      {kEggProductionSection, "Eggs Stored", "eggs_stored", Kind::count},
      {kEggSizesSection, "S", "egg_size_s", Kind::count},
      {kEggSizesSection, "M", "egg_size_m", Kind::count},
      {kEggSizesSection, "L", "egg_size_l", Kind::count},
      {kEggSizesSection, "XL", "egg_size_xl", Kind::count},
      {kFeedSection, "Feed Quantity (kg)", "feed_quantity", Kind::quantity},
      {kFeedSection, "Feed Type", "feed_type", Kind::text},
      {kFeedSection, "Feed Brand", "feed_brand", Kind::text},
      {kFeedSection, "Batch ID", "feed_batch_id", Kind::text},
      {kFeedSection, "Cost per Unit", "feed_cost_per_unit", Kind::optionalAmount},
      {kFeedSection, "Feeding Method", "feeding_method", Kind::text},
      {kMortalitySection, "Mortality Count", "mortality_count", Kind::count},
      {kMortalitySection, "Reason (optional)", "mortality_reason", Kind::text, 2},
      {kWeatherSection, "Weather Conditions", "weather_conditions", Kind::text},
      {kWeatherSection, "Temperature (°C)", "temperature", Kind::optionalNumber},
      {kWeatherSection, "Humidity (%)", "humidity", Kind::optionalNumber},
      {kNotesSection, "Activities", "activities", Kind::text, 3},
      {kNotesSection, "Observations", "observations", Kind::text, 3},
      {kNotesSection, "Notes", "notes", Kind::text, 3},
  };
  return fields;
}

// The key must be one of the table's; an unknown one throws instead of returning a placeholder.
const DailyLogField& dailyLogField(const std::string& key) {
  for (const auto& field : dailyLogFields())
    if (key == field.key) return field;
  throw std::out_of_range("no daily log field " + key);
}

bool isNumberField(const DailyLogField& field) { return field.kind != Kind::text; }

namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

// Blank input is accepted for each kind, because conversion gives it a default. Otherwise the kind
// decides: "-3" is fine as a temperature but refused as a feed quantity or an egg count.
std::optional<std::string> dailyLogFieldError(const DailyLogField& field, const std::string& text) {
  if (field.kind == Kind::text || isBlank(text)) return std::nullopt;
  if (field.kind == Kind::count) {
    const auto n = platform::parseInteger(text);
    if (!n || *n < 0) return "Enter a whole number (0 or more)";
    return std::nullopt;
  }
  // Tested before the general parse, so that an oversized amount gets its own message.
  if (field.kind == Kind::optionalAmount && DecimalAmount::tooLarge(text)) return std::string(kAmountTooLargeMessage);
  const auto x = platform::parseNumber(text);
  if (!x) return "Enter a number";
  if (*x < 0 && field.kind != Kind::optionalNumber) return "Enter a number (0 or more)";
  return std::nullopt;
}

// The check comes first because the conversions below dereference their parse results without
// testing them.
json dailyLogFieldValue(const DailyLogField& field, const std::string& text) {
  if (auto error = dailyLogFieldError(field, text))
    throw std::invalid_argument(std::string(field.label) + ": " + *error);
  switch (field.kind) {
    // Only a truly empty text becomes null; one made of blanks is kept as typed.
    case Kind::text: return text.empty() ? json(nullptr) : json(text);
    case Kind::count: return isBlank(text) ? std::int64_t{0} : *platform::parseInteger(text);
    // The default is 0.0, not 0, so that the JSON value stays a decimal number like any entered
    // quantity.
    case Kind::quantity: return isBlank(text) ? 0.0 : *platform::parseNumber(text);
    case Kind::optionalNumber: return isBlank(text) ? json(nullptr) : json(*platform::parseNumber(text));
    case Kind::optionalAmount: return isBlank(text) ? json(nullptr) : DecimalAmount::parse(text)->toJson();
  }
  return nullptr;
}

std::string dailyLogFieldText(const DailyLogField& field, const json& record) {
  const json* value = platform::member(record, field.key);
  // Mirrors the defaults used when saving: a null "eggs_sold" shows "0", a null "temperature"
  // shows an empty field.
  if (!value || value->is_null()) return field.kind == Kind::count || field.kind == Kind::quantity ? "0" : "";
  return platform::textAsReceived(*value);
}

json buildDailyLogRecord(const std::string& dateText, const std::function<std::string(const char* key)>& textOf) {
  const auto day = platform::DateTime::parseIso(dateText);
  if (!day) throw std::invalid_argument("the log date is not a day: " + dateText);
  json record = json::object();
  // Only the calendar day is kept: "2026-03-05T17:40:00" is stored as midnight of 5 March.
  record["log_date"] = platform::DateTime::local(day->year(), day->month(), day->day()).toIso8601();
  // The first refused field, in table order, ends the build with its exception, so no partial
  // record is returned.
  for (const auto& field : dailyLogFields()) record[field.key] = dailyLogFieldValue(field, textOf(field.key));
  return record;
}

}  // namespace hub::daily_logs
