#include "features/farms/data/daily_log_pull.h"

#include <exception>
#include <string>

#include "core/offline/local_owner.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_pull.h"
#include "engine/async/clock.h"
#include "platform/sqlite/database.h"

namespace hub::farms {

namespace {

std::string dailyLogMarkKey(const std::string& farmServerId) { return "daily_farm_logs:" + farmServerId; }

}  // namespace

engine::Task<void> pullDailyFarmLogs(offline::SyncPass& pass) {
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
    const std::int64_t started = engine::Clock::current().nowMillis();
    std::exception_ptr e;
    try {
      auto markRead = pass.book.lastSyncTimestamp(dailyLogMarkKey(farm));
      auto mark = co_await markRead;
      auto pull = offline::pullDailyLogsOfFarm(pass, farmId, mark);
      co_await pull;
      // Each farm keeps its own mark: a farm whose pull failed asks again
      // from its old mark next time.
      auto moved = pass.book.updateLastSyncTimestamp(dailyLogMarkKey(farm), started - offline::kSyncMarkMarginMillis);
      co_await moved;
    } catch (...) {
      e = std::current_exception();
    }
    if (e) {
      auto log = pass.book.logSyncError("daily_farm_logs", farm, "pull", offline::failureText(e));
      co_await log;
    }
  }
}

}  // namespace hub::farms
