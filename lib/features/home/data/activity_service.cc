/*
 * Requests the user's activity through the API client and decodes the answers. Both endpoints end
 * in pageOf, so the same status and field rules hold for the recent list and the full one.
 */
#include "features/home/data/activity_service.h"

#include <stdexcept>
#include <string>

#include "core/network/api_client_provider.h"
#include "platform/json/json_values.h"

namespace hub::home {
namespace {

std::optional<ActivityPage> pageOf(const ApiResponse& response) {
  if (response.statusCode != 200) return std::nullopt;
  ActivityPage page;
  const nlohmann::json& answer = response.data;
  // An answer that is not a JSON object gives an empty page without a total, not an error.
  const nlohmann::json* list = answer.is_object() ? platform::member(answer, "items") : nullptr;
  if (list && !list->is_null()) {
    if (!list->is_array()) throw std::runtime_error("field \"items\" is not a list");
    page.items.reserve(list->size());
    // fromJson throws on a bad entry, so one of them discards the whole page.
    for (const auto& entry : *list) page.items.push_back(ActivityItem::fromJson(entry));
  }
  const nlohmann::json* total = answer.is_object() ? platform::member(answer, "total") : nullptr;
  // Unlike "items", a total of another type is ignored and stays empty.
  if (total && total->is_number_integer()) page.total = total->get<int>();
  return page;
}

}  // namespace

engine::Task<std::optional<ActivityPage>> ActivityService::recent(int limit) {
  // This copy lives in the coroutine frame and keeps the client alive across the await, even if
  // the service is destroyed meanwhile.
  auto api = api_;
  auto request = api->get("/activities/recent", {{"limit", std::to_string(limit)}});
  co_return pageOf(co_await request);
}

engine::Task<std::optional<ActivityPage>> ActivityService::all(int page, int pageSize) {
  auto api = api_;
  auto request = api->get("/activities/all", {{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}});
  co_return pageOf(co_await request);
}

std::shared_ptr<ActivityService> createActivityService(platform::Ref ref) {
  return std::make_shared<ActivityService>(ref.watch(apiClientProvider));
}

}  // namespace hub::home
