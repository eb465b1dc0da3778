/*
 * Reads one log record into a row and answers for its cells by column key. Counts are stored and
 * found by their position in kEggCountColumns, so that array's order ties a key to its slot.
 */
#include "features/farm_records/data/egg_production_row.h"

#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"

namespace hub::farm_records {

EggProductionRow EggProductionRow::fromJson(const nlohmann::json& record) {
  EggProductionRow row{.id = platform::intAt(record, "id"), .logDate = RecordValue::at(record, "log_date")};
  if (const auto* date = platform::member(record, "log_date"); date && date->is_string())
    row.day = platform::DateTime::parseIso(date->get<std::string>());
  for (std::size_t i = 0; i < kEggCountColumns.size(); ++i)
    row.counts[i] = RecordValue::at(record, kEggCountColumns[i].second);
  return row;
}

// The fallback is static because a reference to it is returned; a local value would dangle.
const RecordValue& EggProductionRow::value(std::string_view key) const {
  static const RecordValue none;
  if (key == "log_date") return logDate;
  for (std::size_t i = 0; i < kEggCountColumns.size(); ++i)
    if (key == kEggCountColumns[i].second) return counts[i];
  return none;
}

std::string EggProductionRow::dayText() const { return day ? platform::formatDate(*day, "MMM d, yyyy") : "—"; }

std::string EggProductionRow::countText(std::string_view key) const { return value(key).text.value_or("0"); }

// The cast drops the fraction, so a reading of 12.7 counts as 12.
std::int64_t EggProductionRow::count(std::string_view key) const {
  return static_cast<std::int64_t>(value(key).reading.value_or(0));
}

}  // namespace hub::farm_records
