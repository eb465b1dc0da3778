#pragma once
// FarmDetailService: one farm of the farmer's, "/farmers/farms/<farm>", its
// dashboard summary and the removals of the farm and of its records, with
// what the device forgets of them. It catches nothing of the requests;
// screens decide what a failure shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/farm_detail/data/daily_egg_bars.h"
#include "features/farm_detail/data/farm_dashboard.h"
#include "features/farm_detail/data/farm_detail_record.h"
#include "platform/intl/date_time.h"
#include "platform/state/provider.h"

namespace hub::farm_detail {

class FarmDetailService {
 public:
  explicit FarmDetailService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // The device's copy of server farm `farmId` in its toApiMap form; none when
  // there is none or the local store cannot be read.
  engine::Task<std::optional<FarmDetailRecord>> cachedFarm(std::int64_t farmId);
  // GET "/farmers/farms/<farm>": the answer object, none for any other body.
  engine::Task<std::optional<FarmDetailRecord>> getFarm(std::int64_t farmId);
  // The server no longer has the farm: the device forgets it too. A local
  // failure is logged; the farm then stays in the local store.
  engine::Task<void> forgetGoneFarm(std::int64_t farmId);

  // DELETE "/farmers/farms/<farm>", then the device forgets the farm (so the
  // list does not show the cached copy again, and the push sends nothing to
  // it). Raises the request's error; a local failure is logged.
  engine::Task<void> deleteFarm(std::int64_t farmId);
  // DELETE "/farmers/farms/<farm>/records", then the device forgets the
  // farm's cached records. Raises the request's error; a local failure is
  // logged.
  engine::Task<void> deleteAllRecords(std::int64_t farmId);

  // GET "/farmers/farms/<farm>/dashboard": the answer object, none for an
  // empty answer; any other body raises.
  engine::Task<std::optional<FarmDashboard>> getDashboard(std::int64_t farmId);
  // Every daily log of the farm from `start` to `end`, page after page.
  engine::Task<std::vector<nlohmann::json>> dailyLogsBetween(std::int64_t farmId, platform::DateTime start,
                                                             platform::DateTime end);
  // The egg bars of the analytics window around `now` (analyticsLogWindow),
  // from every daily log in it.
  engine::Task<std::vector<DailyEggBar>> dailyEggBarsAround(std::int64_t farmId, platform::DateTime now);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<FarmDetailService> createFarmDetailService(platform::Ref ref);

inline const auto farmDetailServiceProvider =
    platform::Provider<std::shared_ptr<FarmDetailService>>(createFarmDetailService, "farmDetailServiceProvider");

}  // namespace hub::farm_detail
