/*
 * Walks a short list of farms in order and turns the cached logs of the first one that has some
 * into a single headline. The plain query gives up when the database is closed; the other entry
 * point opens it first and then runs the same query.
 */
#include "core/ai/services/offline_insight_service.h"

#include "core/ai/records/local_farm_records.h"
#include "core/offline/local_database.h"

namespace hub::ai {

using platform::DateTime;

engine::Task<std::optional<OfflineTopInsight>> OfflineInsightService::topInsightForFarms(InsightFarmIds farmIds) const {
  if (!offline::LocalDatabase::databaseIfReady()) co_return std::nullopt;
  // Cut before ids are checked, so an entry without an id still uses up a place: with none, 7, 8,
  // 9, 10, 11 the farm 11 is not reached.
  if (farmIds.size() > kFarmsLooked) farmIds.resize(kFarmsLooked);
  for (const auto& id : farmIds) {
    if (!id) continue;
    const std::int64_t farmId = *id;
    // The first admitted day is today − 89 (dailyLogs includes the whole
    // start day), on the calendar so that a DST change keeps 90 days.
    const DateTime since = DateTime::now().addDays(-(kLookBackDays - 1)).startOfDay();
    auto reading = localFarmRecords().dailyLogs(farmId, since, std::nullopt);
    const auto logs = co_await reading;
    if (logs.empty()) continue;
    for (auto& insight : insights_.generate(logs))
      if (insight.severity != InsightSeverity::info) co_return OfflineTopInsight{farmId, std::move(insight)};
    // The first farm with logs decides: when it yields only `info` insights, later farms are not
    // tried.
    co_return std::nullopt;
  }
  co_return std::nullopt;
}

engine::Task<std::optional<OfflineTopInsight>> OfflineInsightService::openAndFindTopInsight(
    InsightFarmIds farmIds) const {
  // Checked first so that an empty list does not open the database.
  if (farmIds.empty()) co_return std::nullopt;
  if (!offline::LocalDatabase::databaseIfReady()) {
    auto opening = offline::LocalDatabase::ensureInitialized();
    if (!co_await opening) co_return std::nullopt;
  }
  auto finding = topInsightForFarms(std::move(farmIds));
  co_return co_await finding;
}

}  // namespace hub::ai
