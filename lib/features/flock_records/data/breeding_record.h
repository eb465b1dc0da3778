#pragma once
// BreedingRecord: one breeding and fertility observation of a farm
// ("/farmers/farms/<farm>/breeding-records"). The back end works out the
// male-to-female ratio and the fertility rate; the client only shows them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::flock_records {

struct BreedingRecord {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> farmId;
  // Local midnight of the recorded day.
  std::optional<platform::DateTime> recordDate;
  std::int64_t maleCount = 0;
  std::int64_t femaleCount = 0;
  std::optional<std::int64_t> parentStockAgeWeeks;
  std::int64_t eggsCollected = 0;
  std::int64_t eggsFertile = 0;
  std::optional<std::string> breederGroupId;
  std::optional<std::string> notes;
  std::optional<std::int64_t> groupId;
  // Computed by the back end.
  std::optional<double> maleToFemaleRatio;
  std::optional<double> fertilityRate;

  // Lenient: every member may be missing (counts as 0); `json` must be an object.
  static BreedingRecord fromJson(const nlohmann::json& json);
  // The record's body: optional values as null; "id", "group_id" and the
  // back end's figures only when set.
  nlohmann::json toJson() const;

  bool operator==(const BreedingRecord&) const = default;
};

// Fertility from this rate up is good.
inline constexpr double kGoodFertilityRate = 80.0;

// What the summary above a page of records says.
struct BreedingPageSummary {
  // The mean fertility, a missing rate counting as 0, written as the
  // shortest decimal that reads back as the same double with ".0" on whole
  // values, and "%": "66.66666666666667%", "85.0%".
  std::string averageFertility;
  // "<males> / <females>".
  std::string totalMaleFemale;
};
BreedingPageSummary summarizeBreedingPage(const std::vector<BreedingRecord>& records);

}  // namespace hub::flock_records
