/*
 * Lists, reads, creates and updates a farm's logs through the shared API client. Reads are
 * converted to FarmLog, while writes send the farmLogBody form and return the raw answer. Errors
 * are left to the caller throughout.
 */
#include "features/farm_detail/data/farm_logs_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_detail {

using nlohmann::json;

namespace {

constexpr const char* kLogsCollection = "logs";

}  // namespace

engine::Task<std::vector<FarmLog>> FarmLogsService::listLogs(std::int64_t farmId) {
  auto fetching = analytics::fetchAllPagedFarmItems(api_, farm_paths::child(farmId, kLogsCollection));
  // Conversion starts only after all pages have arrived, so a failed page yields no partial list.
  const std::vector<json> items = co_await fetching;
  std::vector<FarmLog> logs;
  logs.reserve(items.size());
  for (const json& item : items) logs.push_back(FarmLog::fromJson(item));
  co_return logs;
}

engine::Task<FarmLog> FarmLogsService::getLog(std::int64_t farmId, std::int64_t logId) {
  auto api = api_;
  auto request = api->get(farm_paths::childItem(farmId, kLogsCollection, logId));
  ApiResponse answer = co_await request;
  // Raises here, unlike FarmDetailService::getFarm, which returns none for such a body.
  if (!answer.data.is_object()) throw std::runtime_error("Unexpected log answer");
  co_return FarmLog::fromJson(answer.data);
}

// The form is taken by value, so the coroutine owns its copy whatever the caller does with the
// original.
engine::Task<ApiResponse> FarmLogsService::createLog(std::int64_t farmId, FarmLogForm form) {
  auto api = api_;
  auto request = api->post(farm_paths::child(farmId, kLogsCollection), farmLogBody(farmId, form));
  co_return co_await request;
}

engine::Task<ApiResponse> FarmLogsService::updateLog(std::int64_t farmId, std::int64_t logId, FarmLogForm form) {
  auto api = api_;
  // Sends the whole form, so a field left empty goes out as null and not as unchanged.
  auto request = api->put(farm_paths::childItem(farmId, kLogsCollection, logId), farmLogBody(farmId, form));
  co_return co_await request;
}

std::shared_ptr<FarmLogsService> createFarmLogsService(platform::Ref ref) {
  return std::make_shared<FarmLogsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_detail
