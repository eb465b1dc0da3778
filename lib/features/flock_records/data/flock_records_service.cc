/*
 * Builds the requests for a farm's bird batches, breeding records and incubator batches and
 * decodes the lists that come back. Each call puts the farm id into the path through farmPath,
 * starts the request on its own copy of the client and suspends until the answer arrives. The
 * paged lists come back as RecordRows, the incubator choices as a plain vector, and the create
 * calls hand back no value.
 */
#include "features/flock_records/data/flock_records_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "platform/json/json_values.h"

namespace hub::flock_records {

using farm_records::fetchRecordRows;
using farm_records::RecordPage;
using farm_records::RecordPageQuery;
using farm_records::RecordRows;

std::string FlockRecordsService::farmPath(std::int64_t farmId) const { return farm_paths::farm(farmId); }

engine::Task<RecordRows<BirdBatch>> FlockRecordsService::birdBatches(std::int64_t farmId, int page,
                                                                     std::optional<std::string> status) {
  std::vector<std::pair<std::string, std::string>> extra;
  // Without a status the key is left out of the query altogether, rather than sent empty.
  if (status) extra.emplace_back("status", *status);
  const auto query = RecordPageQuery{.page = page}.params(std::move(extra));
  // The copied pointer lives in the coroutine frame and keeps the client alive across the
  // co_await, even when the service itself is released meanwhile. The other calls here do the
  // same.
  auto api = api_;
  auto fetching = fetchRecordRows<BirdBatch>(api, farmPath(farmId) + "/bird-batches", query);
  co_return co_await fetching;
}

engine::Task<void> FlockRecordsService::createBirdBatch(std::int64_t farmId, BirdBatch batch) {
  auto api = api_;
  auto sending = api->post(farmPath(farmId) + "/bird-batches", batch.toJson());
  co_await sending;
}

engine::Task<RecordRows<BreedingRecord>> FlockRecordsService::breedingRecords(std::int64_t farmId, int page) {
  auto api = api_;
  // Fetched directly rather than through fetchRecordRows, so that the raw answer can be checked
  // before RecordPage decodes it. A missing or null "total" passes and so does 40, while the text
  // "40" throws.
  auto fetching = api->get(farmPath(farmId) + "/breeding-records", RecordPageQuery{.page = page}.params());
  const auto answer = co_await fetching;
  // A count that is not a whole number cannot be paged through.
  if (const auto* total = platform::member(answer.data, "total");
      total && !total->is_null() && !(total->is_number() && platform::asInt(*total)))
    throw std::runtime_error("The answer's total is not a whole number");
  co_return RecordRows<BreedingRecord>::of(RecordPage::fromJson(answer.data));
}

engine::Task<void> FlockRecordsService::createBreedingRecord(std::int64_t farmId, BreedingRecord record) {
  auto api = api_;
  auto sending = api->post(farmPath(farmId) + "/breeding-records", record.toJson());
  co_await sending;
}

engine::Task<RecordRows<IncubatorBatch>> FlockRecordsService::incubatorBatches(std::int64_t farmId, int page) {
  const auto query = RecordPageQuery{.page = page}.params();
  auto api = api_;
  auto fetching = fetchRecordRows<IncubatorBatch>(api, farmPath(farmId) + "/incubator-batches", query);
  co_return co_await fetching;
}

engine::Task<std::vector<IncubatorBatch>> FlockRecordsService::incubatorBatchChoices(std::int64_t farmId) {
  auto api = api_;
  auto fetching = api->get(farmPath(farmId) + "/incubator-batches");
  const auto answer = co_await fetching;
  std::vector<IncubatorBatch> batches;
  // An answer holding an object, a null and another object gives two choices, in the answer's
  // order.
  for (const auto& item : platform::arrayAt(answer.data, "items"))
    if (item.is_object()) batches.push_back(IncubatorBatch::fromJson(item));
  co_return batches;
}

engine::Task<void> FlockRecordsService::createIncubatorBatch(std::int64_t farmId, IncubatorBatch batch) {
  auto api = api_;
  auto sending = api->post(farmPath(farmId) + "/incubator-batches", batch.toJson());
  co_await sending;
}

std::shared_ptr<FlockRecordsService> createFlockRecordsService(platform::Ref ref) {
  return std::make_shared<FlockRecordsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::flock_records
