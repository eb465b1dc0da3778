#pragma once
// EggRecord: one daily log as the egg production form edits it. The back
// end's object stays whole inside it, since the form writes back every key it
// does not edit (mergeEggRecordForPut): group, feed, weather, notes. The form
// reads it through the methods below; only data/ reaches the object.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/farm_records/data/egg_production_values.h"

namespace hub::farm_records {

class EggRecord {
 public:
  EggRecord() = default;
  static EggRecord fromJson(nlohmann::json record) { return EggRecord(std::move(record)); }

  // "id" read like a group id; none without one.
  std::optional<std::int64_t> id() const;
  // "id" when it is an integer: the record the back end can update in place.
  std::optional<std::int64_t> storedId() const;
  // "group_id" (recordGroupIdOf).
  std::optional<std::int64_t> groupId() const;
  // The day of "log_date" as the date field shows it.
  std::optional<std::string> dayText() const;
  // The record's twelve egg inputs (EggInputs::of).
  EggInputs inputs() const;

  const nlohmann::json& wire() const { return record_; }
  bool operator==(const EggRecord&) const = default;

 private:
  explicit EggRecord(nlohmann::json record) : record_(std::move(record)) {}
  nlohmann::json record_ = nlohmann::json::object();
};

// What one day holds (classifyEggDay), as records.
struct EggRecordDay {
  EggDay::Kind kind = EggDay::Kind::empty;
  std::vector<EggRecord> entries;
};
EggRecordDay classifyEggRecords(const std::vector<EggRecord>& entries);

}  // namespace hub::farm_records
