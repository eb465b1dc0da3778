/*
 * Clears what the device holds about a farm, found by its server id and limited to the current
 * owner's rows. Both entry points collect their statements in one batch and commit it at the end;
 * without a ready database they do nothing. forgetFarmRecords drops the daily logs only, while
 * forgetDeletedFarm also deletes the general logs and marks the farm deleted.
 */
#include "features/farms/data/farm_local_removal.h"

#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/sync_status.h"
#include "engine/async/clock.h"
#include "platform/sqlite/batch.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {

using platform::sqlite::Args;
using platform::sqlite::Batch;

// `where` with its arguments, limited to the current owner's rows.
std::pair<std::string, Args> owned(std::string where, Args args) {
  LocalOwner::restrict(where, args);
  return {std::move(where), std::move(args)};
}

void dropDailyLogs(Batch& batch, std::int64_t farmServerId) {
  // The outbox is emptied along with the cache, so entries still waiting there are dropped too.
  for (const char* table : {"daily_farm_logs", "daily_farm_log_outbox"}) {
    auto [where, args] = owned("farm_server_id = ?", {farmServerId});
    batch.del(table, where, args);
  }
}

}  // namespace

engine::Task<void> forgetDeletedFarm(std::int64_t farmServerId) {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  Batch batch;
  dropDailyLogs(batch, farmServerId);
  // General logs name their farm by its local id.
  auto [farmWhere, farmArgs] = owned("server_id = ?", {farmServerId});
  // The subquery turns the server id into local ids under the same owner limit.
  batch.rawExecute("DELETE FROM farm_logs WHERE farm_id IN (SELECT id FROM farms WHERE " + farmWhere + ")", farmArgs);
  const std::int64_t now = engine::Clock::current().nowMillis();
  // The row stays, but with deleted_at set it drops out of reads that require "deleted_at IS
  // NULL".
  batch.update("farms",
               {{"sync_status", syncStatusText(SyncStatus::deleted)}, {"deleted_at", now}, {"updated_at", now}},
               farmWhere, farmArgs);
  auto committing = db->commitBatch(std::move(batch));
  co_await committing;
}

engine::Task<void> forgetFarmRecords(std::int64_t farmServerId) {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  Batch batch;
  dropDailyLogs(batch, farmServerId);
  auto committing = db->commitBatch(std::move(batch));
  co_await committing;
}

}  // namespace hub::offline
