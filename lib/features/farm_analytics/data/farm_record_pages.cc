/*
 * Fetches complete lists of a farm's records through the shared paging helper. Daily logs and feed
 * records are narrowed by a date query, whereas the extended collections are requested whole and
 * filtered later by recordsInWindow. Each method returns the helper's task directly, without a
 * coroutine of its own.
 */
#include "features/farm_analytics/data/farm_record_pages.h"

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

namespace {

QueryParameters windowQuery(const DayWindow& window) {
  return {{"start_date", window.startParameter()}, {"end_date", window.endParameter()}};
}

}  // namespace

engine::Task<std::vector<nlohmann::json>> FarmRecordPages::dailyLogs(std::int64_t farmId, const DayWindow& window) {
  return analytics::fetchAllPagedFarmItems(api_, farm_paths::child(farmId, "daily-logs"), windowQuery(window));
}

engine::Task<std::vector<nlohmann::json>> FarmRecordPages::feedRecords(std::int64_t farmId, const DayWindow& window) {
  return analytics::fetchAllPagedFarmItems(api_, farm_paths::child(farmId, "feed-records"), windowQuery(window));
}

engine::Task<std::vector<nlohmann::json>> FarmRecordPages::allRecords(std::int64_t farmId,
                                                                      std::string_view collection) {
  // No date query is passed, so the result can hold records of any age.
  return analytics::fetchAllPagedFarmItems(api_, farm_paths::child(farmId, collection));
}

std::shared_ptr<FarmRecordPages> createFarmRecordPages(platform::Ref ref) {
  // Watching the client provider ties this object to the current client: when that changes, the
  // provider builds a new one.
  return std::make_shared<FarmRecordPages>(ref.watch(apiClientProvider));
}

}  // namespace hub::farm_analytics
