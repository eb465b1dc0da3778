#pragma once
// FlockRecordsService: the endpoints of a farm's bird batches, breeding
// records and incubator batches. It hands back the decoded answers and
// catches nothing; screens decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/network/api_client.h"
#include "features/farm_records/data/record_page.h"
#include "features/flock_records/data/bird_batch.h"
#include "features/flock_records/data/breeding_record.h"
#include "features/flock_records/data/incubator_batch.h"
#include "platform/state/provider.h"

namespace hub::flock_records {

class FlockRecordsService {
 public:
  explicit FlockRecordsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET ".../bird-batches" with "page", "page_size" 20 and, when given, "status".
  engine::Task<farm_records::RecordRows<BirdBatch>> birdBatches(std::int64_t farmId, int page,
                                                                std::optional<std::string> status);
  // POST ".../bird-batches" with the batch's body; the answer is not read.
  engine::Task<void> createBirdBatch(std::int64_t farmId, BirdBatch batch);

  // GET ".../breeding-records" with "page" and "page_size" 20.
  engine::Task<farm_records::RecordRows<BreedingRecord>> breedingRecords(std::int64_t farmId, int page);
  engine::Task<void> createBreedingRecord(std::int64_t farmId, BreedingRecord record);

  // GET ".../incubator-batches" with "page" and "page_size" 20.
  engine::Task<farm_records::RecordRows<IncubatorBatch>> incubatorBatches(std::int64_t farmId, int page);
  // The back end's default page of incubator batches (no query): what a bird
  // batch may name as its source. Entries that are not objects are skipped.
  engine::Task<std::vector<IncubatorBatch>> incubatorBatchChoices(std::int64_t farmId);
  engine::Task<void> createIncubatorBatch(std::int64_t farmId, IncubatorBatch batch);

 private:
  std::string farmPath(std::int64_t farmId) const;
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FlockRecordsService> createFlockRecordsService(platform::Ref ref);

inline const auto flockRecordsServiceProvider =
    platform::Provider<std::shared_ptr<FlockRecordsService>>(createFlockRecordsService, "flockRecordsServiceProvider");

}  // namespace hub::flock_records
