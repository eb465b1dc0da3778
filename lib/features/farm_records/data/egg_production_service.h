#pragma once
// EggProductionService: the daily-log endpoints the egg production screens
// use ("/farmers/farms/<farm>/daily-logs", its "/batch" and "/by-date"). It
// hands back the decoded answers and catches nothing; screens decide what a
// failure shows.
//
// Records are EggRecords, which keep the back end's objects whole: the form
// writes back every key it does not edit (mergeEggRecordForPut).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_records/data/egg_production_row.h"
#include "features/farm_records/data/egg_record.h"
#include "features/farm_records/data/record_page.h"
#include "features/farm_records/data/recording_group.h"
#include "platform/state/provider.h"

namespace hub::farm_records {

class EggProductionService {
 public:
  explicit EggProductionService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // One page of the farm's daily logs for the table.
  engine::Task<RecordRows<EggProductionRow>> page(std::int64_t farmId, QueryParameters query);
  // One daily log; none when the answer is not an object.
  engine::Task<std::optional<EggRecord>> record(std::int64_t farmId, std::int64_t recordId);
  // The objects of the day's "entries" (by-date with `date` = "yyyy-MM-dd").
  engine::Task<std::vector<EggRecord>> entriesOfDay(std::int64_t farmId, std::string day);
  // The id of the first entry stored for the day just saved (by-date with
  // `log_date` = the ISO text the batch was sent with); none when the day
  // lists nothing or its first entry has no id.
  engine::Task<std::optional<std::int64_t>> firstEntryIdOfDay(std::int64_t farmId, std::string dayIso);

  // POST of a new whole-farm record of the day (newWholeFarmEggRecord).
  engine::Task<void> createWholeFarm(std::int64_t farmId, std::string dayIso, EggInputs inputs);
  // POST of a new record of `group` (newGroupEggRecord): the record the back
  // end answered when it carries an id, else the record sent.
  engine::Task<EggRecord> createForGroup(std::int64_t farmId, RecordingGroup group, std::string dayIso,
                                         EggInputs inputs);
  // `record` with the day and the inputs (mergeEggRecordForPut): a PUT of
  // the record `id` names, else of the record's integer id, a POST when it
  // has none.
  engine::Task<void> saveEdit(std::int64_t farmId, EggRecord record, std::string dayIso, EggInputs inputs,
                              std::optional<std::int64_t> id = std::nullopt);
  // One POST of a new day by group: `log_date` and one entry per group
  // (eggBatchEntry), `inputs` in the order of `groups`.
  engine::Task<void> createDayByGroup(std::int64_t farmId, std::string dayIso, std::vector<RecordingGroup> groups,
                                      std::vector<EggInputs> inputs);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<EggProductionService> createEggProductionService(platform::Ref ref);

inline const auto eggProductionServiceProvider = platform::Provider<std::shared_ptr<EggProductionService>>(
    createEggProductionService, "eggProductionServiceProvider");

}  // namespace hub::farm_records
