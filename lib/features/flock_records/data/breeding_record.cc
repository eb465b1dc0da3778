/*
 * Converts breeding records between JSON and their struct, and sums up a page of them for the line
 * above the table. The ratio and fertility rate are carried as received, never recalculated from
 * the counts.
 */
#include "features/flock_records/data/breeding_record.h"

#include "features/flock_records/data/record_json.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::flock_records {

BreedingRecord BreedingRecord::fromJson(const nlohmann::json& json) {
  platform::requireObject(json, "breeding record");
  return BreedingRecord{.id = platform::optionalInt(json, "id"),
                        .farmId = platform::optionalInt(json, "farm_id"),
                        .recordDate = platform::optionalDate(json, "record_date"),
                        .maleCount = wholeOr(json, "male_count", 0),
                        .femaleCount = wholeOr(json, "female_count", 0),
                        .parentStockAgeWeeks = platform::optionalInt(json, "parent_stock_age_weeks"),
                        .eggsCollected = wholeOr(json, "eggs_collected", 0),
                        .eggsFertile = wholeOr(json, "eggs_fertile", 0),
                        .breederGroupId = platform::optionalText(json, "breeder_group_id"),
                        .notes = platform::optionalText(json, "notes"),
                        .groupId = platform::optionalInt(json, "group_id"),
                        .maleToFemaleRatio = platform::optionalReal(json, "male_to_female_ratio"),
                        .fertilityRate = platform::optionalReal(json, "fertility_rate")};
}

// Unset texts, date, farm and stock age are written as null, while the counts are written even
// when 0. The id, group, ratio and rate are absent when unset, so a record without them doesn't
// send nulls for them.
nlohmann::json BreedingRecord::toJson() const {
  nlohmann::json j = nlohmann::json::object();
  if (id) j["id"] = *id;
  j["farm_id"] = orNullInt(farmId);
  j["record_date"] = dayOrNull(recordDate);
  j["male_count"] = maleCount;
  j["female_count"] = femaleCount;
  j["parent_stock_age_weeks"] = orNullInt(parentStockAgeWeeks);
  j["eggs_collected"] = eggsCollected;
  j["eggs_fertile"] = eggsFertile;
  j["breeder_group_id"] = platform::orNull(breederGroupId);
  j["notes"] = platform::orNull(notes);
  if (groupId) j["group_id"] = *groupId;
  if (maleToFemaleRatio) j["male_to_female_ratio"] = *maleToFemaleRatio;
  if (fertilityRate) j["fertility_rate"] = *fertilityRate;
  return j;
}

// Covers only the records passed in. Rates of 80 and none with 3 and 2 males, 30 and 20 females
// give "40.0%" and "5 / 50". Each record weighs the same in the mean, however many eggs it covers.
BreedingPageSummary summarizeBreedingPage(const std::vector<BreedingRecord>& records) {
  double fertilitySum = 0;
  std::int64_t males = 0, females = 0;
  for (const auto& r : records) {
    fertilitySum += r.fertilityRate.value_or(0);
    males += r.maleCount;
    females += r.femaleCount;
  }
  // An empty page gives "0.0%"; dividing by its size would be 0 / 0, which is not a number. The
  // divisor counts records without a rate too, so they pull the mean down.
  const double mean = records.empty() ? 0.0 : fertilitySum / static_cast<double>(records.size());
  // A JSON real prints shortest round-trip and keeps ".0" on whole values.
  return {.averageFertility = platform::textAsReceived(nlohmann::json(mean)) + "%",
          .totalMaleFemale = std::to_string(males) + " / " + std::to_string(females)};
}

}  // namespace hub::flock_records
