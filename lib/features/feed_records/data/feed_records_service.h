#pragma once
// FeedRecordsService: the endpoints of a farm's feed usage records and health
// treatments, and the active bird batches their entries may name. It hands
// back the decoded answers and catches nothing; pages decide what a failure
// shows.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_records/data/record_page.h"
#include "features/feed_records/data/active_bird_batch.h"
#include "features/feed_records/data/feed_usage_record_values.h"
#include "features/feed_records/data/feed_usage_row.h"
#include "features/feed_records/data/health_treatment_values.h"
#include "features/feed_records/data/treatment_row.h"
#include "platform/state/provider.h"

namespace hub::feed_records {

class FeedRecordsService {
 public:
  explicit FeedRecordsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET ".../feed-records" with the query's page, page size and date range.
  engine::Task<farm_records::RecordRows<FeedUsageRow>> feedUsagePage(std::int64_t farmId,
                                                                     farm_records::RecordPageQuery query);
  // POST ".../feed-records" with the entry's body (feedUsageRecordBody); the answer is not read.
  engine::Task<void> createFeedUsage(FeedUsageEntry entry);

  // GET ".../health-treatments" with the query and "active_withdrawal" sent
  // as "true" or "false" on every request.
  engine::Task<farm_records::RecordRows<TreatmentRow>> treatmentsPage(std::int64_t farmId,
                                                                      farm_records::RecordPageQuery query,
                                                                      bool activeWithdrawalOnly);
  // POST ".../health-treatments" with the entry's body (treatmentRecordBody).
  engine::Task<void> createTreatment(TreatmentEntry entry);

  // GET ".../bird-batches" with "status" = "active": the batches of the
  // answer's `items` (missing counts as none); entries without a whole-number
  // "id" are skipped.
  engine::Task<std::vector<ActiveBirdBatch>> activeBirdBatches(std::int64_t farmId);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FeedRecordsService> createFeedRecordsService(platform::Ref ref);

inline const auto feedRecordsServiceProvider =
    platform::Provider<std::shared_ptr<FeedRecordsService>>(createFeedRecordsService, "feedRecordsServiceProvider");

}  // namespace hub::feed_records
