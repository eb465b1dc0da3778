#pragma once
// FarmRecordPages: the farm's own record lists that the analytics computed
// on the device read, every page of each ("/farmers/farms/<id>/daily-logs",
// "/feed-records" and the extended records' collections). It pages as
// analytics::fetchAllPagedFarmItems does and catches nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_analytics/data/daily_records_insights.h"
#include "platform/state/provider.h"

namespace hub::farm_analytics {

class FarmRecordPages {
 public:
  explicit FarmRecordPages(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The daily logs and the feed records of the window's days.
  engine::Task<std::vector<nlohmann::json>> dailyLogs(std::int64_t farmId, const DayWindow& window);
  engine::Task<std::vector<nlohmann::json>> feedRecords(std::int64_t farmId, const DayWindow& window);
  // Every record on file in one collection of the farm ("bird-batches").
  engine::Task<std::vector<nlohmann::json>> allRecords(std::int64_t farmId, std::string_view collection);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmRecordPages> createFarmRecordPages(platform::Ref ref);

inline const auto farmRecordPagesProvider =
    platform::Provider<std::shared_ptr<FarmRecordPages>>(createFarmRecordPages, "farmRecordPagesProvider");

}  // namespace hub::farm_analytics
