/*
 * Carries local rows through an upload and records how each one ended. A push step takes the
 * eligible rows, marks them "syncing", sends them, and then settles the accepted ones, fails the
 * refused ones or releases those never sent. The taken copy of a row is the reference throughout:
 * its updated_at and local_version reveal an edit saved while the request was away, and its status
 * is what a release or a transient failure restores. Taken rows must therefore outlive the calls
 * that point to them.
 */
#include "core/offline/row_push.h"

#include <algorithm>

#include "core/offline/local_owner.h"
#include "core/offline/sync_failure.h"
#include "core/offline/sync_row_backoff.h"
#include "engine/async/clock.h"

namespace hub::offline {

using platform::sqlite::Row;
using platform::sqlite::Rows;

// The fallback reads table_ and not the parameter, which has been moved from by then. This relies
// on table_ being declared before logType_.
RowPush::RowPush(SyncPass& pass, std::string table, std::string logType)
    : pass_(pass), table_(std::move(table)), logType_(logType.empty() ? table_ : std::move(logType)) {}

engine::Task<std::vector<TakenRow>> RowPush::take(std::vector<std::string> statuses, std::string where, bool withErrors,
                                                  std::string orderBy) {
  std::vector<TakenRow> out;
  auto db = pass_.db;
  if (withErrors) statuses.push_back("error");
  // Builds one placeholder per status: "pending" and "modified" with errors included give
  // "sync_status IN (?, ?, ?)", with the arguments in the same order.
  std::string sql = "sync_status IN (";
  platform::sqlite::Args args;
  for (size_t i = 0; i < statuses.size(); ++i) {
    sql += i ? ", ?" : "?";
    args.push_back(statuses[i]);
  }
  sql += ")";
  // The parentheses keep an OR inside the caller's condition from widening the status filter.
  if (!where.empty()) sql += " AND (" + where + ")";
  // Only the signed-in account's rows travel with its token.
  LocalOwner::restrict(sql, args);
  auto read = db->query(table_, {.where = sql, .whereArgs = args, .orderBy = orderBy});
  Rows rows = co_await read;
  auto failures = SyncRowBackoff(db).entries(logType_);
  const auto backoff = co_await failures;
  const std::int64_t now = engine::Clock::current().nowMillis();
  for (auto& r : rows) {
    TakenRow t;
    t.status = r.value("sync_status", "");
    // An "error" row was sent before, whatever its bookkeeping still says.
    t.attemptedBefore = t.status == "error";
    // Backoff entries are keyed by text, so a numeric id 7 is looked up as "7". fail() writes its
    // entries with the same conversion, and the two must stay alike.
    std::string id = r["id"].is_string() ? r["id"].get<std::string>() : r["id"].dump();
    if (auto it = backoff.find(id); it != backoff.end()) {
      t.attemptedBefore = true;
      // An edit since the last refusal is a new version for the server to judge.
      const nlohmann::json edited = r.value("updated_at", nlohmann::json());
      const bool editedSince = edited.is_number_integer() && edited.get<std::int64_t>() > it->second.lastFailedAt;
      // A row refused three times and edited afterwards counts as 0 refusals: it waits only the
      // delay for 0, and its next refusal is recorded as the first.
      t.refusals = editedSince ? 0 : it->second.refusals;
      if (now < it->second.lastFailedAt + refusalRetryDelayMillis(t.refusals, pass_.retryBackoff)) continue;
    }
    // Moves the row out, so it comes after the last read of r.
    t.row = std::move(r);
    out.push_back(std::move(t));
  }
  co_return out;
}

// Leaves updated_at alone: settle() compares it with the taken copy, and a new value here would
// make the row look edited.
engine::Task<void> RowPush::markSyncing(const TakenRow& row) {
  auto update = pass_.db->update(table_, {{"sync_status", "syncing"}}, "id = ?", {row.row["id"]});
  co_await update;
}

engine::Task<void> RowPush::markSyncing(std::vector<const TakenRow*> rows) {
  if (rows.empty()) co_return;
  platform::sqlite::Args ids;
  for (const auto* row : rows) ids.push_back(row->row["id"]);
  // The ids are copied into the closure, so the transaction's work holds no pointers to the taken
  // rows.
  auto work = [table = table_, ids = std::move(ids)](platform::sqlite::SqlExecutor& ex) {
    for (const auto& id : ids) ex.update(table, {{"sync_status", "syncing"}}, "id = ?", {id});
  };
  auto marking = pass_.db->transaction(std::move(work));
  co_await marking;
}

engine::Task<void> RowPush::release(std::vector<const TakenRow*> rows) {
  if (rows.empty()) co_return;
  std::vector<std::pair<nlohmann::json, std::string>> back;
  for (const auto* row : rows) back.emplace_back(row->row["id"], row->status);
  auto work = [table = table_, back = std::move(back)](platform::sqlite::SqlExecutor& ex) {
    // Only a row still "syncing" is put back; one whose status changed in the meantime keeps the
    // newer status.
    for (const auto& [id, status] : back)
      ex.update(table, {{"sync_status", status}}, "id = ? AND sync_status = 'syncing'", {id});
  };
  auto releasing = pass_.db->transaction(std::move(work));
  co_await releasing;
}

namespace {

// The version check: an edit saved while the request was away changes
// updated_at (and local_version where the writer counts it).
void settleOnWorker(platform::sqlite::SqlExecutor& ex, const std::string& table, const Row& taken, Row columns,
                    Row keep, const char* status) {
  columns["sync_status"] = status;
  // IS matches null with null, where = would never match a row without a local_version. Example: a
  // row taken with updated_at 1000 and edited at 1500 matches nothing here, so it gets only the
  // kept columns and "modified" below.
  const std::int64_t changed = ex.update(
      table, columns, "id = ? AND local_version IS ? AND updated_at IS ?",
      {taken["id"], taken.value("local_version", nlohmann::json()), taken.value("updated_at", nlohmann::json())});
  if (changed > 0) return;
  keep["sync_status"] = "modified";
  ex.update(table, keep, "id = ?", {taken["id"]});
}

}  // namespace

engine::Task<void> RowPush::settle(const TakenRow& row, Row columns, Row keep) {
  std::vector<Settlement> one;
  one.push_back({&row, std::move(columns), std::move(keep)});
  auto settling = settle(std::move(one));
  co_await settling;
}

engine::Task<void> RowPush::settle(std::vector<Settlement> settlements) {
  if (settlements.empty()) co_return;
  // Captures the settlements by reference, which holds because this coroutine's frame keeps them
  // until the transaction has been awaited.
  auto work = [table = table_, &settlements](platform::sqlite::SqlExecutor& ex) {
    for (auto& s : settlements) {
      settleOnWorker(ex, table, s.row->row, std::move(s.columns), std::move(s.keep), s.status);
      // Runs for an edited row as well, since what the server assigned holds for it either way.
      if (s.alsoWrite) s.alsoWrite(ex);
    }
  };
  auto writing = pass_.db->transaction(std::move(work));
  co_await writing;
}

// Merges `keep` into `columns`, winning on equal keys, so an unchanged row receives both sets
// while an edited one receives `keep` alone. The time stamp goes only into `columns`, because an
// edited row must keep the time of its edit.
RowPush::Settlement RowPush::accepted(const TakenRow& row, Row keep, Row columns) {
  for (const auto& [key, value] : keep.items()) columns[key] = value;
  columns["updated_at"] = engine::Clock::current().nowMillis();
  return {&row, std::move(columns), std::move(keep)};
}

// `serverRecord` must be a JSON object, since value() throws on any other type.
RowPush::Settlement RowPush::conflicted(const TakenRow& row, const nlohmann::json& serverRecord) {
  const nlohmann::json id = serverRecord.value("id", nlohmann::json());
  return {&row, {{"server_id", id}, {"conflict_data", serverRecord.dump()}}, {{"server_id", id}}, "conflict"};
}

engine::Task<void> RowPush::settleAccepted(const TakenRow& row, Row keep, Row columns) {
  std::vector<Settlement> one;
  one.push_back(accepted(row, std::move(keep), std::move(columns)));
  auto settling = settle(std::move(one));
  co_await settling;
}

// Chooses the row's next status, records the failure and then updates the row. With markError, a
// refusal of a "modified" row that had 2 refusals stores 3 and sets "error"; a transient failure
// stores 2 again and returns the row to "modified".
engine::Task<void> RowPush::fail(const TakenRow& row, std::exception_ptr error, FailurePolicy policy,
                                 std::string action) {
  auto db = pass_.db;
  // A pass without a sign-in check counts as signed in.
  const bool signedIn = !pass_.isSignedIn || pass_.isSignedIn();
  const bool transient = isTransientFailure(error, signedIn);
  std::string next = row.status;
  // A transient failure says nothing about the record: the count stands.
  const int refusals = transient ? row.refusals : row.refusals + 1;
  if (policy == FailurePolicy::markError && !transient) next = "error";
  // A row can be taken while already "syncing", left so by an interrupted pass. Restoring that
  // would claim a request is still under way, so the server id decides: none means an unsent
  // create, otherwise an edit.
  if (next == "syncing") next = row.row["server_id"].is_null() ? "pending" : "modified";
  // The failure is recorded before the row leaves "syncing": a process
  // stopped in between leaves it "syncing" and the next start looks for it on
  // the server, since the failed request may have been stored there.
  std::string id = row.row["id"].is_string() ? row.row["id"].get<std::string>() : row.row["id"].dump();
  // The log counts retries, not refusals: the first refusal logs 0 and the third logs 2. The max
  // keeps a transient failure with no refusals at 0 and not -1.
  auto log = pass_.book.logSyncError(logType_, id, action, failureText(error), std::max(refusals - 1, 0));
  co_await log;
  auto waiting = SyncRowBackoff(db).recordFailure(logType_, id, refusals);
  co_await waiting;
  // Only a row still "syncing", or as it was taken where the step sends
  // without that mark, is ours to set; an edit meanwhile stays.
  auto update = db->update(table_, {{"sync_status", next}},
                           "id = ? AND (sync_status = 'syncing' OR (sync_status = ? AND updated_at IS ?))",
                           {row.row["id"], row.status, row.row.value("updated_at", nlohmann::json())});
  co_await update;
}

// Returns a reference into `response`, which must outlive its use.
const nlohmann::json& answerObject(const ApiResponse& response) {
  if (!response.data.is_object()) throw UnexpectedAnswer("Unexpected response from server");
  return response.data;
}

// An id sent as text, such as "12", is refused like a missing one.
std::int64_t answerIntegerId(const ApiResponse& response) {
  const auto& body = answerObject(response);
  auto it = body.find("id");
  if (it == body.end() || !it->is_number_integer()) throw UnexpectedAnswer("Response has no record id");
  return it->get<std::int64_t>();
}

// A null version counts as absent and gives the fallback.
nlohmann::json answerVersion(const ApiResponse& response, nlohmann::json fallback) {
  const auto& body = answerObject(response);
  auto it = body.find("version");
  if (it == body.end() || it->is_null()) return fallback;
  return *it;
}

}  // namespace hub::offline
