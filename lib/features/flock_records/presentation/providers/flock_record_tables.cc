/*
 * Connects the three record tables to the flock records service. Each source watches the service
 * provider and wraps one service call in a page loader, which takes the farm from the table query
 * and the page number from the page query. Only the bird batches have a filter; the other two use
 * std::monostate in its place.
 */
#include "features/flock_records/presentation/providers/flock_record_tables.h"

#include "features/flock_records/data/flock_records_service.h"

namespace hub::flock_records {

using farm_records::RecordPageQuery;
using farm_records::RecordTableQuery;

platform::ListSource<BirdBatch, RecordTableQuery<BirdBatchStatusFilter>> birdBatchesTableSource(platform::Ref ref) {
  auto service = ref.watch(flockRecordsServiceProvider);
  // The loader holds its own copy of the service handle, since it runs after this function has
  // returned.
  return farm_records::recordTableSource<BirdBatch, BirdBatchStatusFilter>(
      [service](RecordTableQuery<BirdBatchStatusFilter> query, RecordPageQuery page) {
        return service->birdBatches(query.farmId, page.page, statusQueryValue(query.filter));
      });
}

platform::ListSource<BreedingRecord, RecordTableQuery<>> breedingTableSource(platform::Ref ref) {
  auto service = ref.watch(flockRecordsServiceProvider);
  return farm_records::recordTableSource<BreedingRecord, std::monostate>(
      [service](RecordTableQuery<> query, RecordPageQuery page) {
        return service->breedingRecords(query.farmId, page.page);
      });
}

platform::ListSource<IncubatorBatch, RecordTableQuery<>> incubatorTableSource(platform::Ref ref) {
  auto service = ref.watch(flockRecordsServiceProvider);
  return farm_records::recordTableSource<IncubatorBatch, std::monostate>(
      [service](RecordTableQuery<> query, RecordPageQuery page) {
        return service->incubatorBatches(query.farmId, page.page);
      });
}

}  // namespace hub::flock_records
