/*
 * Reads recording groups and group ids from JSON without throwing on members of the wrong kind.
 * Ids and baselines both go through groupIdValue, so a group's id and a record's "group_id"
 * compare equal when they were sent as 7 and 7.0.
 */
#include "features/farm_records/data/recording_group.h"

#include <cmath>
#include <limits>

#include "platform/json/json_values.h"

namespace hub::farm_records {

using nlohmann::json;

std::optional<std::int64_t> groupIdValue(const json& value) {
  if (value.is_number_integer()) {
    // An unsigned value above the int64 maximum would turn negative when converted, so it reads as
    // none.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    const double x = std::trunc(value.get<double>());
    // Casting a double outside the int64 range is undefined, and 9.2e18 lies just below 2^63.
    // Within the limit, -3.7 has become -3.
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(x);
  }
  return std::nullopt;
}

std::optional<std::int64_t> recordGroupIdOf(const json& record) {
  const json* value = platform::member(record, "group_id");
  return value ? groupIdValue(*value) : std::nullopt;
}

RecordingGroup RecordingGroup::fromJson(const json& object) {
  RecordingGroup group;
  if (!object.is_object()) return group;
  group.raw = object;
  if (const json* id = platform::member(object, "id")) group.id = groupIdValue(*id);
  if (const json* name = platform::member(object, "name"); name && name->is_string())
    group.name = name->get<std::string>();
  if (const json* type = platform::member(object, "group_type"); type && type->is_string())
    group.groupType = type->get<std::string>();
  if (const json* baseline = platform::member(object, "baseline_quantity"))
    group.baselineQuantity = groupIdValue(*baseline);
  return group;
}

std::string RecordingGroup::baselineText() const {
  return baselineQuantity ? std::to_string(*baselineQuantity) : std::string();
}

}  // namespace hub::farm_records
