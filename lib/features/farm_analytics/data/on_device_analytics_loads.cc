/*
 * Awaits the records behind two analytics results, one request at a time, and passes them to the
 * matching compute function. A failed log, aggregate or feed-record request reaches the awaiting
 * caller as an exception, while a failed groups request does not.
 */
#include "features/farm_analytics/data/on_device_analytics_loads.h"

namespace hub::farm_analytics {

using nlohmann::json;

engine::Task<DailyRecordsInsights> loadDailyRecordsInsights(
    std::shared_ptr<FarmRecordPages> pages, std::shared_ptr<farm_records::RecordingGroupsService> groups,
    std::int64_t farmId, InsightWindows windows) {
  auto current = co_await pages->dailyLogs(farmId, windows.current);
  auto previous = co_await pages->dailyLogs(farmId, windows.previous);
  std::vector<json> groupRecords;
  // The handler clears the vector because a failure inside the loop could leave part of the groups
  // in it.
  try {
    auto listing = groups->list(farmId);
    for (auto& group : co_await listing) groupRecords.push_back(std::move(group.raw));
  } catch (...) {
    // The page shows the logs without groups.
    groupRecords.clear();
  }
  co_return computeDailyRecordsInsights(windows, current, previous, groupRecords);
}

// The services come in as shared pointers by value, so the coroutine keeps them alive across its
// awaits.
engine::Task<FeedEfficiencyAnalytics> loadFeedEfficiency(std::shared_ptr<FarmRecordPages> pages,
                                                         std::shared_ptr<feed_records::FeedLotService> lots,
                                                         std::int64_t farmId, DayWindow window) {
  auto asking = lots->aggregate(farmId, window.startParameter(), window.endParameter());
  const auto aggregate = FeedLotAggregate::fromJson(co_await asking);
  auto logsFetch = pages->dailyLogs(farmId, window);
  auto logs = co_await logsFetch;
  std::vector<json> records;
  // With feed lots in use the request is skipped and the computation receives an empty vector.
  if (!aggregate.usesFeedLots()) {
    auto recordsFetch = pages->feedRecords(farmId, window);
    records = co_await recordsFetch;
  }
  co_return computeFeedEfficiency(window, aggregate, logs, records);
}

}  // namespace hub::farm_analytics
