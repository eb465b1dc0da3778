/*
 * Converts an incubator batch between the back end's JSON and the struct, and derives the texts
 * and the default hatch day shown for it. Reading goes through lenient field readers, so an absent
 * member becomes an empty optional, or 0 for the egg count. Writing mirrors this with two kinds of
 * key: those written as null when empty, and those left out. The hatch date is kept as raw JSON,
 * and its mere presence decides the status.
 */
#include "features/flock_records/data/incubator_batch.h"

#include "features/flock_records/data/record_json.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::flock_records {

IncubatorBatch IncubatorBatch::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "incubator batch");
  std::optional<nlohmann::json> hatched;
  // A null must not be stored: the optional would then hold a value, and statusLabel would report
  // "Completed" for a batch that has not hatched.
  if (const auto* v = platform::member(json, "actual_hatch_date"); v && !v->is_null()) hatched = *v;
  // Designated initialisers have to follow the order in which the struct declares its members, so
  // a new member goes at the same place in both.
  return IncubatorBatch{.id = platform::optionalInt(json, "id"),
                        .farmId = platform::optionalInt(json, "farm_id"),
                        .batchId = platform::optionalText(json, "batch_id"),
                        .eggSource = platform::optionalText(json, "egg_source"),
                        .numberOfEggs = wholeOr(json, "number_of_eggs", 0),
                        .incubatorModel = platform::optionalText(json, "incubator_model"),
                        .temperatureMin = platform::optionalReal(json, "temperature_min"),
                        .temperatureMax = platform::optionalReal(json, "temperature_max"),
                        .humidityMin = platform::optionalReal(json, "humidity_min"),
                        .humidityMax = platform::optionalReal(json, "humidity_max"),
                        .turningSchedule = platform::optionalText(json, "turning_schedule"),
                        .setDate = platform::optionalDate(json, "set_date"),
                        .expectedHatchDate = platform::optionalDate(json, "expected_hatch_date"),
                        .notes = platform::optionalText(json, "notes"),
                        .groupId = platform::optionalInt(json, "group_id"),
                        .eggsHatched = platform::optionalInt(json, "eggs_hatched"),
                        .hatchRate = platform::optionalReal(json, "hatch_rate"),
                        .actualHatchDate = std::move(hatched)};
}

nlohmann::json IncubatorBatch::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  // A batch that has no id yet sends no "id" key at all, unlike "farm_id" below, which is sent as
  // null when unknown.
  if (id) j["id"] = *id;
  j["farm_id"] = orNullInt(farmId);
  j["batch_id"] = platform::orNull(batchId);
  j["egg_source"] = platform::orNull(eggSource);
  j["number_of_eggs"] = numberOfEggs;
  j["incubator_model"] = platform::orNull(incubatorModel);
  j["temperature_min"] = orNullReal(temperatureMin);
  j["temperature_max"] = orNullReal(temperatureMax);
  j["humidity_min"] = orNullReal(humidityMin);
  j["humidity_max"] = orNullReal(humidityMax);
  j["turning_schedule"] = platform::orNull(turningSchedule);
  // The day goes out as local midnight text, such as "2025-03-07T00:00:00.000", so a time of day
  // in the field is not sent.
  j["set_date"] = dayOrNull(setDate);
  j["expected_hatch_date"] = dayOrNull(expectedHatchDate);
  j["notes"] = platform::orNull(notes);
  if (groupId) j["group_id"] = *groupId;
  if (eggsHatched) j["eggs_hatched"] = *eggsHatched;
  if (hatchRate) j["hatch_rate"] = *hatchRate;
  // Written back exactly as it was read, whatever its JSON type, since fromJson does not parse it.
  if (actualHatchDate) j["actual_hatch_date"] = *actualHatchDate;
  return j;
}

std::string IncubatorBatch::statusLabel() const { return actualHatchDate ? "Completed" : "In Progress"; }

std::string IncubatorBatch::sourceLabel() const {
  // A batch without an identifier and with 30 eggs reads "N/A - 30 eggs".
  return batchId.value_or("N/A") + " - " + std::to_string(numberOfEggs) + " eggs";
}

platform::DateTime defaultExpectedHatchDate(const platform::DateTime& setMoment) {
  // A batch set on 7 March is expected on 28 March.
  return setMoment.addDays(kIncubationDays);
}

}  // namespace hub::flock_records
