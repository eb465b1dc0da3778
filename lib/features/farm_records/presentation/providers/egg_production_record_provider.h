#pragma once
// One daily log of a farm for the egg production edit page: fetched when the
// page first watches it, dropped when none does, fetched again on invalidate.

#include <cstdint>

#include "features/farm_records/data/egg_record.h"

#include "platform/state/future_provider.h"

namespace hub::farm_records {

struct EggRecordKey {
  std::int64_t farmId = 0;
  std::int64_t recordId = 0;
  bool operator==(const EggRecordKey&) const = default;
};

// The record as the back end sent it (an object; anything else is an error).
engine::Task<EggRecord> fetchEggProductionRecord(platform::Ref ref, EggRecordKey key);

inline const auto eggProductionRecordProvider =
    platform::FutureProvider<EggRecord>::family<EggRecordKey>(fetchEggProductionRecord, true);

}  // namespace hub::farm_records
