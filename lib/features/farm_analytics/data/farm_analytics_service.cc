/*
 * Requests a farm's analytics from the back end and checks the shape of each answer before handing
 * it on. The two JSON calls share one coroutine and differ only in the path's last segment, while
 * the CSV export makes its own plain-text request.
 */
#include "features/farm_analytics/data/farm_analytics_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"

namespace hub::farm_analytics {

using nlohmann::json;

std::string FarmAnalyticsService::path(std::int64_t farmId, const char* operation) {
  return "/farm-analytics/farms/" + std::to_string(farmId) + "/" + operation;
}

engine::Task<json> FarmAnalyticsService::object(std::int64_t farmId, const char* operation, int days) {
  // The coroutine's own copy of the pointer keeps the client alive while the request is suspended,
  // even if the service goes away meanwhile.
  auto api = api_;
  auto request = api->get(path(farmId, operation), {{"days", std::to_string(days)}});
  ApiResponse answer = co_await request;
  // The operation name is read after the suspension, so the pointer must still be valid then; the
  // string literals passed by the callers are.
  if (!answer.data.is_object())
    throw std::runtime_error(std::string("The ") + operation + " analytics answer is not an object");
  co_return std::move(answer.data);
}

engine::Task<json> FarmAnalyticsService::getAdvancedAnalytics(std::int64_t farmId, int days) {
  return object(farmId, "advanced", days);
}

engine::Task<json> FarmAnalyticsService::getForecast(std::int64_t farmId, int days) {
  return object(farmId, "forecast", days);
}

engine::Task<std::string> FarmAnalyticsService::exportAdvancedCsv(std::int64_t farmId, int days) {
  auto api = api_;
  // A plain response type is requested because the body is CSV, and the check below accepts
  // nothing but a string.
  auto request =
      api->get(path(farmId, "export"), {{"days", std::to_string(days)}}, {.responseType = ResponseType::plain});
  ApiResponse answer = co_await request;
  if (!answer.data.is_string()) throw std::runtime_error("The analytics export is not text");
  co_return answer.data.get<std::string>();
}

std::shared_ptr<FarmAnalyticsService> createFarmAnalyticsService(platform::Ref ref) {
  return std::make_shared<FarmAnalyticsService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_analytics
