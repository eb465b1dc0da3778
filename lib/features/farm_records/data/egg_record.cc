/*
 * Gives typed access to a stored daily log by looking up its keys on each call, so nothing is
 * cached that could disagree with the JSON. Sorting a day's records unwraps them to plain JSON,
 * lets classifyEggDay do the work and wraps the result again.
 */
#include "features/farm_records/data/egg_record.h"

#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_group.h"
#include "platform/json/json_values.h"

namespace hub::farm_records {

std::optional<std::int64_t> EggRecord::id() const {
  const nlohmann::json* id = platform::member(record_, "id");
  return id ? groupIdValue(*id) : std::nullopt;
}

std::optional<std::int64_t> EggRecord::storedId() const {
  const nlohmann::json* id = platform::member(record_, "id");
  // Stricter than id(): the text "7" or the number 7.0 gives none, and saveEdit then has no record
  // to PUT to.
  if (!id || !id->is_number_integer()) return std::nullopt;
  return id->get<std::int64_t>();
}

std::optional<std::int64_t> EggRecord::groupId() const { return recordGroupIdOf(record_); }

std::optional<std::string> EggRecord::dayText() const {
  const nlohmann::json* day = platform::member(record_, "log_date");
  return day ? dayTextOf(*day) : std::nullopt;
}

EggInputs EggRecord::inputs() const { return EggInputs::of(record_); }

EggRecordDay classifyEggRecords(const std::vector<EggRecord>& entries) {
  std::vector<nlohmann::json> objects;
  objects.reserve(entries.size());
  // wire() returns a const reference, so each object is copied and the caller's records stay
  // intact.
  for (const auto& entry : entries) objects.push_back(entry.wire());
  EggDay day = classifyEggDay(std::move(objects));
  EggRecordDay records{.kind = day.kind};
  for (auto& entry : day.entries) records.entries.push_back(EggRecord::fromJson(std::move(entry)));
  return records;
}

}  // namespace hub::farm_records
