/*
 * Runs the requests for one farm and keeps the local store in step with removals. Reads turn the
 * answer body into records, while deletions first wait for the server and then clear the local
 * rows. Local store failures are logged here, whereas request errors pass through to the caller.
 * The egg chart is built by chaining the log window, the paged read and the bar calculation.
 */
#include "features/farm_detail/data/farm_detail_service.h"

#include <glib.h>

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "features/farms/data/farm_local_removal.h"
#include "features/farms/data/farm_local_repository.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_detail {

using nlohmann::json;

engine::Task<std::optional<FarmDetailRecord>> FarmDetailService::cachedFarm(std::int64_t farmId) {
  try {
    // The repository lives in the coroutine frame, so it outlasts the awaited read.
    offline::FarmLocalRepository repo;
    auto reading = repo.getByServerId(farmId);
    if (auto local = co_await reading) co_return FarmDetailRecord::fromJson(local->toApiMap());
  } catch (const std::exception& e) {
    g_message("Farm %lld: no cached copy: %s", static_cast<long long>(farmId), e.what());
  }
  co_return std::nullopt;
}

engine::Task<std::optional<FarmDetailRecord>> FarmDetailService::getFarm(std::int64_t farmId) {
  // This copy of the shared pointer sits in the coroutine frame and keeps the client alive across
  // the await, even if the service is destroyed meanwhile. The other request methods do the same.
  auto api = api_;
  auto request = api->get(farm_paths::farm(farmId));
  ApiResponse answer = co_await request;
  if (!answer.data.is_object()) co_return std::nullopt;
  co_return FarmDetailRecord::fromJson(answer.data);
}

namespace {

// What the device forgets after the server dropped something. A failure
// there leaves rows behind but undoes nothing on the server, so it is logged.
engine::Task<void> forgetLogged(engine::Task<void> forgetting, std::int64_t farmId, const char* what) {
  try {
    // Awaiting inside the try is what turns a failed cleanup into a warning; the caller then
    // finishes normally.
    co_await forgetting;
  } catch (const std::exception& e) {
    g_warning("Farm %lld: %s stays in the local store: %s", static_cast<long long>(farmId), what, e.what());
  }
}

}  // namespace

// Sends no request, so call it only once the server is known to have lost the farm.
engine::Task<void> FarmDetailService::forgetGoneFarm(std::int64_t farmId) {
  auto forgetting = forgetLogged(offline::forgetDeletedFarm(farmId), farmId, "the farm");
  co_await forgetting;
}

engine::Task<void> FarmDetailService::deleteFarm(std::int64_t farmId) {
  auto api = api_;
  auto deleting = api->del(farm_paths::farm(farmId));
  // If the request raises, nothing below runs and the local rows stay, so the device does not
  // forget a farm whose deletion failed.
  co_await deleting;
  auto forgetting = forgetLogged(offline::forgetDeletedFarm(farmId), farmId, "the deleted farm");
  co_await forgetting;
}

engine::Task<void> FarmDetailService::deleteAllRecords(std::int64_t farmId) {
  auto api = api_;
  auto deleting = api->del(farm_paths::child(farmId, "records"));
  co_await deleting;
  // Same order as deleteFarm, but only the cached records are dropped.
  auto forgetting = forgetLogged(offline::forgetFarmRecords(farmId), farmId, "the deleted records' cache");
  co_await forgetting;
}

engine::Task<std::optional<FarmDashboard>> FarmDetailService::getDashboard(std::int64_t farmId) {
  auto api = api_;
  auto request = api->get(farm_paths::child(farmId, "dashboard"));
  ApiResponse answer = co_await request;
  // Null must be tested first: it is not an object either, so the next check would raise for an
  // empty answer.
  if (answer.data.is_null()) co_return std::nullopt;
  if (!answer.data.is_object()) throw std::runtime_error("Unexpected dashboard answer");
  co_return FarmDashboard::fromJson(answer.data);
}

engine::Task<std::vector<json>> FarmDetailService::dailyLogsBetween(std::int64_t farmId, platform::DateTime start,
                                                                    platform::DateTime end) {
  auto fetching = analytics::fetchAllPagedFarmItems(api_, farm_paths::child(farmId, "daily-logs"),
                                                    {{"start_date", start.toIso8601()}, {"end_date", end.toIso8601()}});
  co_return co_await fetching;
}

engine::Task<std::vector<DailyEggBar>> FarmDetailService::dailyEggBarsAround(std::int64_t farmId,
                                                                             platform::DateTime now) {
  // The same `now` sets both the window and the bars, so the days fetched cover the days drawn.
  const DailyLogWindow window = analyticsLogWindow(now);
  auto reading = dailyLogsBetween(farmId, window.start, window.end);
  const auto logs = co_await reading;
  co_return dailyEggBars(logs, now);
}

std::shared_ptr<FarmDetailService> createFarmDetailService(platform::Ref ref) {
  return std::make_shared<FarmDetailService>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_detail
