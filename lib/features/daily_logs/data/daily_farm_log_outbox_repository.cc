/*
 * Keeps daily farm logs in the local outbox table and moves each row through its sync states. Logs
 * enter as "pending" rows through create and createMany or are rewritten by update; pendingRows
 * hands over what waits for upload, and markSynced or markError records how the upload ended. The
 * methods that save a log throw when there is no database, while the lookups return nothing and
 * the two marks do nothing. Saves and lookups are tied to the local owner, whereas the two marks
 * go by row id alone. The class has no fields, so the table row is the only state the methods
 * share.
 */
#include "features/daily_logs/data/daily_farm_log_outbox_repository.h"

#include "core/offline/local_database.h"
#include "core/offline/local_database_unavailable.h"
#include "core/offline/local_owner.h"
#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "platform/crypto/uuid.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {
constexpr const char* kOutboxTable = "daily_farm_log_outbox";

// For the methods that save a log: a missing database has to surface as an exception, because an
// empty result could be taken for a completed save. The lookups call databaseIfReady themselves
// and treat null as "no row".
std::shared_ptr<platform::sqlite::Database> outboxDatabase() {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) throw LocalDatabaseUnavailable();
  return db;
}

// Adds the owner condition itself, so callers pass only their own conditions, with one argument
// for each question mark in the same order. The query sets no order, so when several rows match,
// which one comes back is not defined; getUnsentForDay needs the latest and therefore runs its own
// query.
engine::Task<std::optional<Row>> firstRow(std::shared_ptr<platform::sqlite::Database> db, std::string where,
                                          platform::sqlite::Args args) {
  LocalOwner::restrict(where, args);
  auto reading = db->query(kOutboxTable, {.where = where, .whereArgs = args, .limit = 1});
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return std::move(rows.front());
}
}  // namespace

namespace {
// Builds the complete row in memory, which lets create and createMany return entries without
// reading the table again. The date is stored as local midnight in milliseconds, the same form
// getUnsentForDay and getUploading compare with; storing another form here would make both miss
// the row.
Row newPendingRow(const DailyFarmLogOutboxDraft& draft, std::int64_t now) {
  Row row = {
      {"id", platform::uuidV4()},
      {"farm_server_id", draft.farmServerId},
      {"group_id", orNull(draft.groupId)},
      {"log_date", localMidnightMillis(draft.logDate)},
      {"payload_json", draft.payload.dump()},
      {"sync_status", syncStatusText(SyncStatus::pending)},
      {"local_version", 1},
      {"created_at", now},
      {"updated_at", now},
  };
  LocalOwner::stamp(row);
  return row;
}
}  // namespace

engine::Task<DailyFarmLogOutboxEntry> DailyFarmLogOutboxRepository::create(std::int64_t farmServerId,
                                                                           std::optional<std::int64_t> groupId,
                                                                           DateTime logDate,
                                                                           nlohmann::json payload) const {
  auto db = outboxDatabase();
  Row row = newPendingRow({farmServerId, groupId, logDate, std::move(payload)}, nowMillis());
  auto inserting = db->insert(kOutboxTable, row);
  co_await inserting;
  co_return DailyFarmLogOutboxEntry::fromRow(row);
}

engine::Task<std::vector<DailyFarmLogOutboxEntry>> DailyFarmLogOutboxRepository::createMany(
    std::vector<DailyFarmLogOutboxDraft> drafts) const {
  auto db = outboxDatabase();
  // One timestamp for the whole batch: its rows tie on updated_at, so the order of pendingRows
  // does not tell them apart.
  const auto now = nowMillis();
  std::vector<Row> rows;
  rows.reserve(drafts.size());
  // The rows are finished before the transaction begins, so a payload that dump() cannot serialise
  // throws before anything is written.
  for (const auto& draft : drafts) rows.push_back(newPendingRow(draft, now));
  // Captures `rows` by reference. The vector lives in this coroutine's frame, so it must stay
  // unchanged until the transaction has been awaited.
  auto work = [&rows](platform::sqlite::SqlExecutor& ex) {
    for (const auto& row : rows) ex.insert(kOutboxTable, row);
  };
  auto inserting = db->transaction(work);
  co_await inserting;
  std::vector<DailyFarmLogOutboxEntry> entries;
  entries.reserve(rows.size());
  for (const auto& row : rows) entries.push_back(DailyFarmLogOutboxEntry::fromRow(row));
  co_return entries;
}

// Attempts the UPDATE first and creates a row only when nothing was changed, which is also the
// case when the row exists but fails the owner condition. The returned entry may then carry
// another id than `localId`, so callers have to go on with the id of the result.
engine::Task<DailyFarmLogOutboxEntry> DailyFarmLogOutboxRepository::update(std::int64_t farmServerId,
                                                                           std::optional<std::int64_t> groupId,
                                                                           std::string localId, DateTime logDate,
                                                                           nlohmann::json payload,
                                                                           std::optional<std::int64_t> serverId) const {
  auto db = outboxDatabase();
  // One statement, so the push may settle the row at any moment around the
  // edit: the server id and state come from what the row holds when the edit
  // is written, never from an earlier read. A row whose upload is under way
  // stays "syncing" (its create may already be at the server, which the next
  // pass must look for), and its settlement sees the new version and makes it
  // "modified"; a conflict waits for the user's choice.
  std::string where = "id = ?";
  platform::sqlite::Args whereArgs = {localId};
  LocalOwner::restrict(where, whereArgs);
  // Bound twice, for the column and for the state: in an UPDATE, SQLite evaluates every right-hand
  // side against the old row, so the CASE cannot see the server id being assigned and repeats the
  // COALESCE. For a "pending" row holding NULL, passing 42 stores 42 and gives "modified"; passing
  // none leaves NULL and "pending".
  const Value newServerId = orNull(serverId);
  platform::sqlite::Args args = {farmServerId,   orNull(groupId), localMidnightMillis(logDate),
                                 payload.dump(), newServerId,     newServerId,
                                 nowMillis()};
  // The WHERE clause stands last in the statement, so its arguments, `localId` and those added by
  // restrict, have to follow the seven values of the SET list.
  args.insert(args.end(), whereArgs.begin(), whereArgs.end());
  // An edit also brings a row out of "error", because that state falls through the CASE to
  // "pending" or "modified", the two that pendingRows selects. A missing version counts as 1, so
  // NULL becomes 2 and 3 becomes 4.
  auto writing = db->rawExecute(std::string("UPDATE ") + kOutboxTable +
                                    " SET farm_server_id = ?, group_id = ?, log_date = ?, payload_json = ?,"
                                    " server_id = COALESCE(?, server_id),"
                                    " sync_status = CASE WHEN sync_status IN ('syncing', 'conflict') THEN sync_status"
                                    " WHEN COALESCE(?, server_id) IS NULL THEN 'pending' ELSE 'modified' END,"
                                    " local_version = COALESCE(local_version, 1) + 1, updated_at = ?"
                                    " WHERE " +
                                    where,
                                args);
  auto written = co_await writing;
  // The payload has only been read by dump() so far, so it is still whole and can be moved into
  // the new row.
  if (written.changes == 0) {
    auto creating = create(farmServerId, groupId, logDate, std::move(payload));
    co_return co_await creating;
  }
  // The state, server id and version were worked out inside SQLite, so the row is read back to
  // learn them. A push may write between the two statements; the entry shows the row as of this
  // read.
  auto rereading = firstRow(db, "id = ?", {localId});
  auto row = co_await rereading;
  if (!row) throw LocalRowError("outbox row " + localId + " vanished while it was updated");
  co_return DailyFarmLogOutboxEntry::fromRow(*row);
}

engine::Task<std::optional<DailyFarmLogOutboxEntry>> DailyFarmLogOutboxRepository::getByLocalId(
    std::string localId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  auto reading = firstRow(db, "id = ?", {localId});
  auto row = co_await reading;
  if (!row) co_return std::nullopt;
  co_return DailyFarmLogOutboxEntry::fromRow(*row);
}

engine::Task<std::optional<DailyFarmLogOutboxEntry>> DailyFarmLogOutboxRepository::getByServerId(
    std::int64_t serverId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  auto reading = firstRow(db, "server_id = ? AND deleted_at IS NULL", {serverId});
  auto row = co_await reading;
  if (!row) co_return std::nullopt;
  co_return DailyFarmLogOutboxEntry::fromRow(*row);
}

engine::Task<std::optional<DailyFarmLogOutboxEntry>> DailyFarmLogOutboxRepository::getUnsentForDay(
    std::int64_t farmServerId, DateTime logDate, std::optional<std::int64_t> groupId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  std::string where =
      "farm_server_id = ? AND log_date = ? AND "
      "sync_status IN ('pending', 'modified', 'error') AND "
      "deleted_at IS NULL AND ";
  platform::sqlite::Args args = {farmServerId, localMidnightMillis(logDate)};
  // In SQL a comparison with NULL is never true, so a whole-farm log has to be sought with IS
  // NULL. That branch adds no argument, which keeps the arguments in step with the question marks.
  if (groupId) {
    where += "group_id = ?";
    args.push_back(*groupId);
  } else {
    where += "group_id IS NULL";
  }
  // Has to follow the group condition: until then the text ends in a dangling AND.
  LocalOwner::restrict(where, args);
  // A day can have several unsent rows, since create does not look for an earlier one; the order
  // makes the latest change win.
  auto reading = db->query(kOutboxTable, {.where = where, .whereArgs = args, .orderBy = "updated_at DESC", .limit = 1});
  auto rows = co_await reading;
  if (rows.empty()) co_return std::nullopt;
  co_return DailyFarmLogOutboxEntry::fromRow(rows.front());
}

engine::Task<std::optional<DailyFarmLogOutboxEntry>> DailyFarmLogOutboxRepository::getUploading(
    std::optional<std::string> localId, std::optional<std::int64_t> serverId, std::int64_t farmServerId,
    DateTime logDate, std::optional<std::int64_t> groupId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return std::nullopt;
  std::string where = "sync_status = 'syncing' AND deleted_at IS NULL AND ";
  platform::sqlite::Args args;
  // The keys are ranked, not tried in turn: a `localId` without a "syncing" row gives none, even
  // if `serverId` would have matched one.
  if (localId) {
    where += "id = ?";
    args.push_back(*localId);
  } else if (serverId) {
    where += "server_id = ?";
    args.push_back(*serverId);
  } else {
    where += "farm_server_id = ? AND log_date = ? AND server_id IS NULL AND ";
    // By day, only rows without a server id qualify, so the upload of an edit to a record the
    // server already has is not mistaken for that of a new log.
    args.push_back(farmServerId);
    args.push_back(localMidnightMillis(logDate));
    if (groupId) {
      where += "group_id = ?";
      args.push_back(*groupId);
    } else {
      where += "group_id IS NULL";
    }
  }
  auto reading = firstRow(db, where, args);
  auto row = co_await reading;
  if (!row) co_return std::nullopt;
  co_return DailyFarmLogOutboxEntry::fromRow(*row);
}

engine::Task<std::vector<nlohmann::json>> DailyFarmLogOutboxRepository::pendingRows() const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return Rows{};
  std::string where = "sync_status IN ('pending', 'modified') AND deleted_at IS NULL";
  platform::sqlite::Args args;
  LocalOwner::restrict(where, args);
  // Rows in "error" are not selected and wait until update changes their state. An edit renews
  // updated_at and so moves its row to the back of the queue.
  auto reading = db->query(kOutboxTable, {.where = where, .whereArgs = args, .orderBy = "updated_at ASC"});
  co_return co_await reading;
}

engine::Task<void> DailyFarmLogOutboxRepository::markSynced(std::string localId, std::int64_t serverId,
                                                            nlohmann::json serverRecord) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  // By local id alone: an upload that succeeded is recorded even when the
  // user changed while it was under way.
  auto writing = db->update(kOutboxTable,
                            {{"server_id", serverId},
                             {"sync_status", syncStatusText(SyncStatus::synced)},
                             {"payload_json", serverRecord.dump()},
                             {"updated_at", nowMillis()}},
                            "id = ?", {localId});
  co_await writing;
}

// Leaves updated_at alone, so a failed upload does not make the row look newly edited to
// getUnsentForDay, which still finds it.
engine::Task<void> DailyFarmLogOutboxRepository::markError(std::string localId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  auto writing = db->update(kOutboxTable, {{"sync_status", syncStatusText(SyncStatus::error)}}, "id = ?", {localId});
  co_await writing;
}

const DailyFarmLogOutboxRepository& dailyFarmLogOutboxRepository() {
  // Built on the first call, which C++ makes thread-safe for a local static.
  static const DailyFarmLogOutboxRepository instance;
  return instance;
}

}  // namespace hub::offline
