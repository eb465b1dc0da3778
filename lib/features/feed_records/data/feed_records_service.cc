/*
 * Loads and stores the feed usage and treatment records of a farm, and lists its active bird
 * batches. The two page reads hand path and query to the shared fetchRecordRows, which is told the
 * row type to produce; the batch list is decoded here. The two writes post a body built by the
 * value helpers. Each method first copies the client into its coroutine frame, so a pending
 * request does not depend on the service staying alive.
 */
#include "features/feed_records/data/feed_records_service.h"

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using farm_records::RecordPageQuery;
using nlohmann::json;

engine::Task<farm_records::RecordRows<FeedUsageRow>> FeedRecordsService::feedUsagePage(std::int64_t farmId,
                                                                                       RecordPageQuery query) {
  auto api = api_;
  auto fetching =
      farm_records::fetchRecordRows<FeedUsageRow>(api, farm_paths::child(farmId, "feed-records"), query.params());
  co_return co_await fetching;
}

engine::Task<void> FeedRecordsService::createFeedUsage(FeedUsageEntry entry) {
  auto api = api_;
  // The path and the body's "farm_id" both come from entry.farmId, so the two cannot name
  // different farms.
  auto sending = api->post(farm_paths::child(entry.farmId, "feed-records"), feedUsageRecordBody(entry));
  co_await sending;
}

engine::Task<farm_records::RecordRows<TreatmentRow>> FeedRecordsService::treatmentsPage(std::int64_t farmId,
                                                                                        RecordPageQuery query,
                                                                                        bool activeWithdrawalOnly) {
  auto api = api_;
  // The flag is handed to query.params(), so it travels with the page and date range in one
  // request.
  auto fetching = farm_records::fetchRecordRows<TreatmentRow>(
      api, farm_paths::child(farmId, "health-treatments"),
      query.params({{"active_withdrawal", activeWithdrawalOnly ? "true" : "false"}}));
  co_return co_await fetching;
}

engine::Task<void> FeedRecordsService::createTreatment(TreatmentEntry entry) {
  auto api = api_;
  auto sending = api->post(farm_paths::child(entry.farmId, "health-treatments"), treatmentRecordBody(entry));
  co_await sending;
}

engine::Task<std::vector<ActiveBirdBatch>> FeedRecordsService::activeBirdBatches(std::int64_t farmId) {
  auto api = api_;
  auto request = api->get(farm_paths::child(farmId, "bird-batches"), {{"status", "active"}});
  ApiResponse answer = co_await request;
  std::vector<ActiveBirdBatch> batches;
  // An entry that yields no batch is passed over instead of raising, so one unusable entry does
  // not cost the caller the others. The answer's order is kept.
  for (const auto& item : platform::arrayAt(answer.data, "items"))
    if (auto batch = ActiveBirdBatch::fromJson(item)) batches.push_back(std::move(*batch));
  co_return batches;
}

std::shared_ptr<FeedRecordsService> createFeedRecordsService(platform::Ref ref) {
  return std::make_shared<FeedRecordsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::feed_records
