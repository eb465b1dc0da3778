#pragma once
// The reads behind the analytics computed on the device, each followed by its
// computation: the answers are read and turned into figures here, so the
// providers hand the pages figures only.

#include <cstdint>
#include <memory>

#include "features/farm_analytics/data/daily_records_insights.h"
#include "features/farm_analytics/data/farm_record_pages.h"
#include "features/farm_analytics/data/feed_efficiency_analytics.h"
#include "features/farm_records/data/recording_groups_service.h"
#include "features/feed_records/data/feed_lot_service.h"

namespace hub::farm_analytics {

// Both windows' logs, one request after the other as the back end sees them
// from the page, then the recording groups (a failed groups request only
// leaves the groups out).
engine::Task<DailyRecordsInsights> loadDailyRecordsInsights(
    std::shared_ptr<FarmRecordPages> pages, std::shared_ptr<farm_records::RecordingGroupsService> groups,
    std::int64_t farmId, InsightWindows windows);

// One request after the other: the aggregate decides whether the feed
// records are needed at all.
engine::Task<FeedEfficiencyAnalytics> loadFeedEfficiency(std::shared_ptr<FarmRecordPages> pages,
                                                         std::shared_ptr<feed_records::FeedLotService> lots,
                                                         std::int64_t farmId, DayWindow window);

}  // namespace hub::farm_analytics
