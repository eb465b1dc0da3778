#pragma once
// IncubatorBatch: one batch of eggs set in an incubator
// ("/farmers/farms/<farm>/incubator-batches"). The hatch results (eggs
// hatched, actual hatch date, hatch rate) come from the back end only.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::flock_records {

struct IncubatorBatch {
  std::optional<std::int64_t> id;
  std::optional<std::int64_t> farmId;
  // The farmer's own identifier of the batch.
  std::optional<std::string> batchId;
  std::optional<std::string> eggSource;
  std::int64_t numberOfEggs = 0;
  std::optional<std::string> incubatorModel;
  std::optional<double> temperatureMin, temperatureMax;
  std::optional<double> humidityMin, humidityMax;
  std::optional<std::string> turningSchedule;
  // Local midnights of the days.
  std::optional<platform::DateTime> setDate;
  std::optional<platform::DateTime> expectedHatchDate;
  std::optional<std::string> notes;
  std::optional<std::int64_t> groupId;
  // From the back end.
  std::optional<std::int64_t> eggsHatched;
  std::optional<double> hatchRate;
  // Any value but null: the batch has hatched.
  std::optional<nlohmann::json> actualHatchDate;

  // Lenient: every member may be missing; `json` must be an object.
  static IncubatorBatch fromJson(const nlohmann::json& json);
  // The record's body: all entered keys (null when empty), "id", "group_id"
  // and the hatch results only when set.
  nlohmann::json toJson() const;

  // "Completed" once an actual hatch date is known, else "In Progress".
  std::string statusLabel() const;
  // How the bird batch form offers it as a source: "<batch id> - <eggs> eggs".
  std::string sourceLabel() const;

  bool operator==(const IncubatorBatch&) const = default;
};

// A hatch rate from this value up is good.
inline constexpr double kGoodHatchRate = 80.0;
// Days from setting the eggs to the expected hatch, by default.
inline constexpr int kIncubationDays = 21;

// The expected hatch day of a batch set at `setMoment`: 21 calendar days
// later on the local calendar, also across a daylight-saving change (a fixed
// number of seconds would land on the wrong day near midnight).
platform::DateTime defaultExpectedHatchDate(const platform::DateTime& setMoment);

}  // namespace hub::flock_records
