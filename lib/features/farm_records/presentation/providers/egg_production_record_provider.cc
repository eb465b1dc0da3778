/*
 * Reads one egg record by farm and record id through the service, and throws when the answer holds
 * no record, so callers never get an empty one.
 */
#include "features/farm_records/presentation/providers/egg_production_record_provider.h"

#include <stdexcept>

#include "features/farm_records/data/egg_production_service.h"

namespace hub::farm_records {

engine::Task<EggRecord> fetchEggProductionRecord(platform::Ref ref, EggRecordKey key) {
  auto service = ref.read(eggProductionServiceProvider);
  auto reading = service->record(key.farmId, key.recordId);
  auto record = co_await reading;
  if (!record) throw std::runtime_error("Invalid response");
  co_return std::move(*record);
}

}  // namespace hub::farm_records
