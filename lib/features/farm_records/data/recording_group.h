#pragma once
// RecordingGroup: one unit of a farm (cage, shed, pen) whose daily data is
// recorded apart, as "/farmers/farms/<farm>/recording-groups" lists it.
// Record forms read its id and name; the groups page also its kind and
// baseline. recordGroupIdOf is the one reading of a record's "group_id".

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::farm_records {

struct RecordingGroup {
  // Read like a group id (recordGroupIdOf); none when the answer had none.
  std::optional<std::int64_t> id;
  std::string name;  // empty when the answer had none
  std::optional<std::string> groupType;
  // Whole units; a real number in the answer is truncated towards zero.
  std::optional<std::int64_t> baselineQuantity;
  // The object as the back end gave it.
  nlohmann::json raw = nlohmann::json::object();

  // Lenient: a member that is missing or of another kind reads as none.
  static RecordingGroup fromJson(const nlohmann::json& object);

  std::string nameOr(const std::string& fallback) const { return name.empty() ? fallback : name; }
  // The baseline as the groups page shows and edits it ("" when none).
  std::string baselineText() const;
};

// An id read the way group ids are compared and stored: an integer as it
// is, another number truncated to an integer, anything else none.
std::optional<std::int64_t> groupIdValue(const nlohmann::json& value);
// The record's "group_id" by that rule (none when absent).
std::optional<std::int64_t> recordGroupIdOf(const nlohmann::json& record);

}  // namespace hub::farm_records
