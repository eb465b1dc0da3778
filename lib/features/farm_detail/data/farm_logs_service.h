#pragma once
// FarmLogsService: a farm's general logs, "/farmers/farms/<farm>/logs". It
// hands back the decoded answers and catches nothing; screens decide what a
// failure shows.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_detail/data/farm_log.h"
#include "features/farm_detail/data/farm_log_values.h"
#include "platform/state/provider.h"

namespace hub::farm_detail {

class FarmLogsService {
 public:
  explicit FarmLogsService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // Every log of the farm, page after page, in the order of the answers (a
  // farm with more logs than one page holds shows them all). A failed page
  // or one that is not a list fails the whole read.
  engine::Task<std::vector<FarmLog>> listLogs(std::int64_t farmId);
  // GET ".../logs/<log>": the answer object; any other body raises.
  engine::Task<FarmLog> getLog(std::int64_t farmId, std::int64_t logId);
  // POST ".../logs" and PUT ".../logs/<log>" with the form's body
  // (farmLogBody); the answer is not read.
  engine::Task<ApiResponse> createLog(std::int64_t farmId, FarmLogForm form);
  engine::Task<ApiResponse> updateLog(std::int64_t farmId, std::int64_t logId, FarmLogForm form);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmLogsService> createFarmLogsService(platform::Ref ref);

inline const auto farmLogsServiceProvider =
    platform::Provider<std::shared_ptr<FarmLogsService>>(createFarmLogsService, "farmLogsServiceProvider");

}  // namespace hub::farm_detail
