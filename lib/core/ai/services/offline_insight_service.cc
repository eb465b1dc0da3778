#include "core/ai/services/offline_insight_service.h"

#include "core/ai/records/local_farm_records.h"
#include "core/offline/local_database.h"

namespace hub::ai {

using platform::DateTime;

engine::Task<std::optional<OfflineTopInsight>> OfflineInsightService::topInsightForFarms(
    std::vector<nlohmann::json> farms) const {
  if (!offline::LocalDatabase::databaseIfReady()) co_return std::nullopt;
  if (farms.size() > kFarmsLooked) farms.resize(kFarmsLooked);
  for (const auto& farm : farms) {
    if (!farm.is_object()) continue;
    auto id = farm.find("farm_id");
    if (id == farm.end() || !id->is_number_integer()) continue;
    const auto farmId = id->get<std::int64_t>();
    // The first admitted day is today − 89 (dailyLogs includes the whole
    // start day), on the calendar so that a DST change keeps 90 days.
    const DateTime since = DateTime::now().addDays(-(kLookBackDays - 1)).startOfDay();
    auto reading = localFarmRecords().dailyLogs(farmId, since, std::nullopt);
    const auto logs = co_await reading;
    if (logs.empty()) continue;
    for (auto& insight : insights_.generate(logs))
      if (insight.severity != InsightSeverity::info) co_return OfflineTopInsight{farmId, std::move(insight)};
    co_return std::nullopt;
  }
  co_return std::nullopt;
}

engine::Task<std::optional<OfflineTopInsight>> OfflineInsightService::openAndFindTopInsight(
    std::vector<nlohmann::json> farms) const {
  if (farms.empty()) co_return std::nullopt;
  if (!offline::LocalDatabase::databaseIfReady()) {
    auto opening = offline::LocalDatabase::ensureInitialized();
    if (!co_await opening) co_return std::nullopt;
  }
  auto finding = topInsightForFarms(std::move(farms));
  co_return co_await finding;
}

}  // namespace hub::ai
