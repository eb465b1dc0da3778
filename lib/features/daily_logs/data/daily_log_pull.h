#pragma once
// The server's daily logs into their read cache (daily_farm_log_read_cache.h):
// the daily-log outbox's pull of its own, every synced farm with its own
// mark, and the on-device tools' backfill of one farm's whole window.

#include <cstdint>
#include <optional>

#include "core/network/api_client.h"
#include "core/offline/sync_pass.h"
#include "core/offline/sync_service.h"
#include "engine/async/task.h"

namespace hub::daily_logs {

constexpr std::int64_t kDailyLogWindowMillis = 10'368'000'000;  // 120 days

// page and page_size 100, plus start_date (no mark) or updated_since (a mark), in UTC.
QueryParameters buildDailyLogSyncParams(std::optional<std::int64_t> mark, int page, std::int64_t windowStartMillis);

// Every synced farm's daily logs; a farm's failure is logged and the next
// farm goes on.
engine::Task<void> pullDailyFarmLogs(offline::SyncPass& pass);

// One farm's daily logs into the cache, page by page until "total"; the
// request failures escape.
engine::Task<void> pullDailyLogsOfFarm(offline::SyncPass& pass, std::int64_t farmServerId,
                                       std::optional<std::int64_t> mark);

// Fills one farm's cache from the whole 120-day window, whatever the farm's
// mark says, and leaves the mark. Does nothing without a client, a database,
// a session or the network; a failed request fails it.
engine::Task<void> backfillDailyLogsForFarm(offline::SyncService& sync, std::int64_t farmServerId);

}  // namespace hub::daily_logs
