#pragma once
// The egg production records the egg form writes: the twelve inputs of one
// entry (whole farm, or one recording group's row), and how they become a
// new record, a batch entry, or the body that replaces a loaded record.
// Inputs are read after the form checked them (record_field_values.h):
// counts as whole numbers (empty is 0), prices as decimals (empty is null).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::farm_records {

struct EggInputs {
  std::string collected, broken, sold, stored;
  std::string sizeS, sizeM, sizeL, sizeXl;
  std::string priceS, priceM, priceL, priceXl;

  // Counts and sizes at "0", prices as given (a group row's start).
  static EggInputs zeros(const std::vector<std::string>& prices = {});
  // A record's values: counts "0" when missing or null, prices "" then.
  static EggInputs of(const nlohmann::json& record);
  // Any count or size above 0 (prices do not count).
  bool hasProduction() const;
  // The first field message of the twelve inputs, none when all read.
  std::optional<std::string> firstError() const;
};

// The farm profile's four default prices as input texts ("" when absent).
std::vector<std::string> defaultEggPriceTexts(const nlohmann::json& profile);

// A new whole-farm record (no group_id): farm_id, log_date, the counts,
// sizes and prices, and the feed, mortality and weather keys zero or null.
nlohmann::json newWholeFarmEggRecord(std::int64_t farmId, const std::string& dayIso, const EggInputs& inputs);
// A new record of one group: as above with group_id (as the back end gave it).
nlohmann::json newGroupEggRecord(std::int64_t farmId, const nlohmann::json& groupId, const std::string& dayIso,
                                 const EggInputs& inputs);
// One entry of the batch POST of a new day by group.
nlohmann::json eggBatchEntry(const nlohmann::json& groupId, const std::string& dayIso, const EggInputs& inputs);
// The loaded record with id, farm_id, created_at, updated_at, group_name,
// is_synced and sync_timestamp removed and log_date and the twelve egg keys
// replaced; every other key (group_id, feed, weather, notes) goes back unchanged.
nlohmann::json mergeEggRecordForPut(const nlohmann::json& record, const std::string& dayIso, const EggInputs& inputs);

// What one day holds, for the day edit: entries without group id first (in
// the order given), then those with one by ascending group id.
struct EggDay {
  enum class Kind { empty, wholeFarm, groups, mixed };
  Kind kind = Kind::empty;
  std::vector<nlohmann::json> entries;
};
EggDay classifyEggDay(std::vector<nlohmann::json> entries);

// The sum of the rows' "Eggs collected", an unreadable one counting as 0.
std::int64_t eggDayTotal(const std::vector<std::string>& collected);

}  // namespace hub::farm_records
