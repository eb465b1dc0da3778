#pragma once
// EggProductionRecordForm: one day's egg production of a farm, for the whole
// farm or per recording group ("/farms/:id/egg-production/new"); the same
// form edits one record (given by EggProductionRecordEditPage) and all
// records of one day ("/farms/:id/egg-production/edit-day", with a day and
// the day's record ids). It saves through EggProductionService, online only
// (no offline copy).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_records/data/egg_record.h"
#include "platform/intl/date_time.h"

namespace hub::farm_records {

class EggProductionRecordForm final : public engine::StatefulComponent {
 public:
  explicit EggProductionRecordForm(std::int64_t farmId, std::optional<EggRecord> existingRecord = std::nullopt,
                                   std::optional<platform::DateTime> date = std::nullopt,
                                   std::vector<std::int64_t> logIds = {})
      : farmId(farmId), existingRecord(std::move(existingRecord)), date(date), logIds(std::move(logIds)) {}
  std::int64_t farmId;
  std::optional<EggRecord> existingRecord;
  std::optional<platform::DateTime> date;  // only its calendar day counts
  std::vector<std::int64_t> logIds;

  // A day or record ids given: the form edits a whole day.
  bool editsDay() const { return date.has_value() || !logIds.empty(); }
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::farm_records
