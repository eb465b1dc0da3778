#pragma once
// The bird batch, breeding record and incubator batch tables' pages, by farm
// id; the bird batches filtered by status.

#include "features/farm_records/presentation/providers/record_table_list.h"
#include "features/flock_records/data/bird_batch.h"
#include "features/flock_records/data/breeding_record.h"
#include "features/flock_records/data/incubator_batch.h"

namespace hub::flock_records {

platform::ListSource<BirdBatch, farm_records::RecordTableQuery<BirdBatchStatusFilter>> birdBatchesTableSource(
    platform::Ref ref);
platform::ListSource<BreedingRecord, farm_records::RecordTableQuery<>> breedingTableSource(platform::Ref ref);
platform::ListSource<IncubatorBatch, farm_records::RecordTableQuery<>> incubatorTableSource(platform::Ref ref);

inline const auto birdBatchesTableProvider =
    farm_records::recordTableProvider<BirdBatch, BirdBatchStatusFilter>(birdBatchesTableSource);
inline const auto breedingTableProvider = farm_records::recordTableProvider<BreedingRecord>(breedingTableSource);
inline const auto incubatorTableProvider = farm_records::recordTableProvider<IncubatorBatch>(incubatorTableSource);

}  // namespace hub::flock_records
