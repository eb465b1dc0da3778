/*
 * Caches server daily logs in a local SQLite table and reads them back by farm. Each method first
 * asks for the database and, when there is none, ends quietly with an empty result. Rows are
 * stamped with the local owner when written, and reads and deletes are restricted through the same
 * LocalOwner, so a new query needs that restriction too.
 */
#include "features/daily_logs/data/daily_farm_log_local_repository.h"

#include "core/offline/local_database.h"
#include "core/offline/local_owner.h"
#include "core/offline/row_values.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {
constexpr const char* kLogsTable = "daily_farm_logs";

// The one way from a server record to a table row, shared by the single and the batch write, so
// neither can miss the owner stamp. A record that cannot be converted throws here.
Row ownedRow(const nlohmann::json& record) {
  Row row = LocalDailyFarmLog::fromApiRow(record).toDbMap();
  LocalOwner::stamp(row);
  return row;
}
}  // namespace

engine::Task<void> DailyFarmLogLocalRepository::upsertFromServer(nlohmann::json record) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  auto writing = db->insert(kLogsTable, ownedRow(record), platform::sqlite::ConflictAlgorithm::Replace);
  co_await writing;
}

engine::Task<void> DailyFarmLogLocalRepository::removeByServerId(std::int64_t serverId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  // The condition and its arguments are extended together by restrict, which keeps placeholders
  // and values in step.
  std::string where = "server_id = ?";
  platform::sqlite::Args args = {serverId};
  LocalOwner::restrict(where, args);
  auto removing = db->del(kLogsTable, where, args);
  co_await removing;
}

engine::Task<void> DailyFarmLogLocalRepository::upsertBatch(std::vector<nlohmann::json> records) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db || records.empty()) co_return;
  // Every record is converted before the transaction starts.
  std::vector<Row> rows;
  rows.reserve(records.size());
  // A bad record throws at this point, while the table is still untouched.
  for (const auto& record : records) rows.push_back(ownedRow(record));
  // The rows are moved into the work itself, which therefore does not depend on this function's
  // locals.
  auto work = [rows = std::move(rows)](platform::sqlite::SqlExecutor& ex) {
    for (const auto& row : rows) ex.insert(kLogsTable, row, platform::sqlite::ConflictAlgorithm::Replace);
  };
  auto writing = db->transaction(std::move(work));
  co_await writing;
}

// Each given bound adds one condition and one argument, in that order; with neither, all days of
// the farm qualify.
engine::Task<std::vector<LocalDailyFarmLog>> DailyFarmLogLocalRepository::getByFarm(
    std::int64_t farmServerId, std::optional<DateTime> startDate, std::optional<DateTime> endDate,
    std::optional<std::int64_t> limit) const {
  std::vector<LocalDailyFarmLog> logs;
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return logs;
  std::string where = "farm_server_id = ?";
  platform::sqlite::Args args{farmServerId};
  if (startDate) {
    where += " AND log_date >= ?";
    args.push_back(localMidnightMillis(*startDate));
  }
  if (endDate) {
    where += " AND log_date <= ?";
    // The bound is cut to its day's midnight, so an end of 5 March 17:40 still matches a log dated
    // at midnight of 5 March and none of 6 March.
    args.push_back(localMidnightMillis(*endDate));
  }
  LocalOwner::restrict(where, args);
  auto reading = db->query(kLogsTable, {.where = where, .whereArgs = args, .orderBy = "log_date DESC", .limit = limit});
  auto rows = co_await reading;
  logs.reserve(rows.size());
  for (const auto& row : rows) logs.push_back(LocalDailyFarmLog::fromDbMap(row));
  co_return logs;
}

// Counts days, not logs: three logs spread over two dates give 2.
engine::Task<std::int64_t> DailyFarmLogLocalRepository::countDistinctLogDays(std::int64_t farmServerId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return 0;
  std::string where = "farm_server_id = ?";
  platform::sqlite::Args args{farmServerId};
  LocalOwner::restrict(where, args);
  // The SQL text gets only the condition; the farm id is bound through args.
  auto reading = db->rawQuery("SELECT COUNT(DISTINCT log_date) AS c FROM daily_farm_logs WHERE " + where, args);
  auto rows = co_await reading;
  if (rows.empty()) co_return 0;
  co_return optionalInt(rows.front(), "c").value_or(0);
}

// Sorting newest first and taking one row gives the latest caching time among the farm's logs. A
// farm with no cached log gives nothing, which differs from an old time.
engine::Task<std::optional<DateTime>> DailyFarmLogLocalRepository::getLastCacheTime(std::int64_t farmServerId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  std::string where = "farm_server_id = ?";
  platform::sqlite::Args args{farmServerId};
  LocalOwner::restrict(where, args);
  auto reading =
      db->query(kLogsTable,
                {.columns = {"cached_at"}, .where = where, .whereArgs = args, .orderBy = "cached_at DESC", .limit = 1});
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return optionalDateTime(rows.front(), "cached_at");
}

}  // namespace hub::offline
