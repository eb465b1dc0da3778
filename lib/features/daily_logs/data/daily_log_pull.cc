/*
 * Copies the server's daily logs into the local database, page by page. The full pass reads the
 * synced farms and, for each, takes its mark, pulls the logs and moves the mark once the pull has
 * returned without throwing. A farm without a mark gets the 120-day window. The backfill runs the
 * same per-farm pull with no mark and leaves the stored one alone.
 */
#include "features/daily_logs/data/daily_log_pull.h"

#include <exception>
#include <string>
#include <vector>

#include "core/network/farm_paths.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"
#include "engine/async/clock.h"
#include "features/daily_logs/data/daily_farm_log_local_repository.h"
#include "platform/sqlite/database.h"

namespace hub::daily_logs {

namespace {

// One mark per farm, such as "daily_farm_logs:42". Reading and moving a mark must use the same
// key, or the farm would start from its window each time.
std::string dailyLogMarkKey(const std::string& farmServerId) { return "daily_farm_logs:" + farmServerId; }

}  // namespace

QueryParameters buildDailyLogSyncParams(std::optional<std::int64_t> mark, int page, std::int64_t windowStartMillis) {
  QueryParameters q = {{"page", std::to_string(page)}, {"page_size", "100"}};
  if (mark)
    q.emplace_back("updated_since", offline::utcIso(*mark));
  else
    q.emplace_back("start_date", offline::utcIso(windowStartMillis));
  return q;
}

engine::Task<void> pullDailyLogsOfFarm(offline::SyncPass& pass, std::int64_t farmServerId,
                                       std::optional<std::int64_t> mark) {
  // Fixed before the first page, so that every page of one pull asks with the same start_date.
  const std::int64_t windowStart = engine::Clock::current().nowMillis() - kDailyLogWindowMillis;
  const std::string path = farm_paths::child(farmServerId, "daily-logs");
  for (int page = 1;; ++page) {
    if (pass.stopped()) co_return;
    auto get = pass.client->get(path, buildDailyLogSyncParams(mark, page, windowStart));
    ApiResponse answer = co_await get;
    nlohmann::json items = offline::pageItemsOf(answer.data);
    if (items.empty()) co_return;
    if (pass.db) {
      auto store =
          offline::DailyFarmLogLocalRepository().upsertBatch(std::vector<nlohmann::json>(items.begin(), items.end()));
      co_await store;
    }
    // With a total of 250, pages 1 and 2 reach 100 and 200 and go on, and page 3 reaches 300 and
    // ends the pull. Without a total the page's own size stands in, so a page of up to 100 items
    // counts as the last.
    const std::int64_t total = offline::pageTotalOf(answer.data).value_or(static_cast<std::int64_t>(items.size()));
    if (static_cast<std::int64_t>(page) * 100 >= total) co_return;
    offline::checkPullPageCap(page, path);
  }
}

engine::Task<void> pullDailyFarmLogs(offline::SyncPass& pass) {
  // The per-farm pull uses pass.client without asking, so it is checked here before any farm is
  // read.
  if (!pass.db || !pass.client) co_return;
  std::string where = "server_id IS NOT NULL AND deleted_at IS NULL";
  platform::sqlite::Args args;
  offline::LocalOwner::restrict(where, args);
  auto farmsRead = pass.db->query("farms", {.columns = {"server_id"}, .where = where, .whereArgs = args});
  platform::sqlite::Rows farms = co_await farmsRead;
  int done = 0;
  for (const auto& f : farms) {
    if (pass.stopped()) co_return;
    pass.report("daily_farm_logs", done++, static_cast<int>(farms.size()));
    // A farm's server id is an integer (the push stores none other); no
    // other text goes into the path.
    if (!f["server_id"].is_number_integer()) continue;
    const std::int64_t farmId = f["server_id"].get<std::int64_t>();
    const std::string farm = std::to_string(farmId);
    // Taken before the first request: a log changed on the server while the pages are read is then
    // newer than the mark and comes with the next pull.
    const std::int64_t started = engine::Clock::current().nowMillis();
    std::exception_ptr e;
    try {
      auto markRead = pass.book.lastSyncTimestamp(dailyLogMarkKey(farm));
      auto mark = co_await markRead;
      auto pull = pullDailyLogsOfFarm(pass, farmId, mark);
      co_await pull;
      // Each farm keeps its own mark: a farm whose pull failed asks again
      // from its old mark next time.
      auto moved = pass.book.updateLastSyncTimestamp(dailyLogMarkKey(farm), started - offline::kSyncMarkMarginMillis);
      co_await moved;
    } catch (...) {
      // C++ allows no co_await inside a handler, so the exception is kept and logged after it; the
      // loop then goes on with the next farm.
      e = std::current_exception();
    }
    if (e) {
      auto log = pass.book.logSyncError("daily_farm_logs", farm, "pull", offline::failureText(e));
      co_await log;
    }
  }
}

engine::Task<void> backfillDailyLogsForFarm(offline::SyncService& sync, std::int64_t farmServerId) {
  // The window's start, not the mark: a farm the pulls have not reached yet
  // (or whose cache was cleared) needs its whole window, not the changes since.
  auto running = sync.runBesidePasses(
      [farmServerId](offline::SyncPass& pass) { return pullDailyLogsOfFarm(pass, farmServerId, std::nullopt); });
  co_await running;
}

}  // namespace hub::daily_logs
