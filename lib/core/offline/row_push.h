#pragma once
// RowPush: the bookkeeping around one row's upload, shared by every push
// step: taking the rows (with "error" rows whose backoff has passed),
// marking a row "syncing", writing the success columns only while the row
// still holds the version that was sent, and settling a failure.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/network/api_response.h"
#include "core/offline/sync_bookkeeping.h"
#include "core/offline/sync_pass.h"
#include "engine/async/task.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

enum class FailurePolicy {
  markError,   // transient: back to its status; otherwise "error" with backoff
  keepStatus,  // the row keeps its status and every pass retries it
};

struct TakenRow {
  platform::sqlite::Row row;
  std::string status;            // before the push touched it
  bool attemptedBefore = false;  // a failure was recorded for it
  int refusals = 0;              // refusals in a row so far
};

class RowPush {
 public:
  RowPush(SyncPass& pass, std::string table, std::string logType = {});

  // Rows in `statuses` (plus eligible "error" rows when withErrors), `where`
  // added with AND.
  engine::Task<std::vector<TakenRow>> take(std::vector<std::string> statuses, std::string where, bool withErrors,
                                           std::string orderBy = {});
  engine::Task<void> markSyncing(const TakenRow& row);
  // Several rows in one transaction.
  engine::Task<void> markSyncing(std::vector<const TakenRow*> rows);
  // Rows marked "syncing" whose request was never sent go back to the status
  // they were taken with.
  engine::Task<void> release(std::vector<const TakenRow*> rows);
  // Writes `columns` and "synced" when the row is as it was taken; a row
  // edited meanwhile keeps its edit, gets only `keep` (its new server id),
  // and becomes "modified" so the next pass sends the edit.
  engine::Task<void> settle(const TakenRow& row, platform::sqlite::Row columns, platform::sqlite::Row keep = {});
  struct Settlement {
    const TakenRow* row;
    platform::sqlite::Row columns;
    platform::sqlite::Row keep;
    const char* status = "synced";  // what an unchanged row becomes
    // More writes that must land with this one (a parent's id for its children).
    std::function<void(platform::sqlite::SqlExecutor&)> alsoWrite;
  };
  // The same for several rows in one transaction.
  engine::Task<void> settle(std::vector<Settlement> settlements);
  // A row the server took: `keep` (what the server assigned it, as its id)
  // and `columns`, stamped with the time; a row edited meanwhile gets `keep`.
  static Settlement accepted(const TakenRow& row, platform::sqlite::Row keep = {}, platform::sqlite::Row columns = {});
  // A row the server holds a newer version of: "conflict" with that record
  // and its id (which a kept local version then updates), for the conflict
  // page to settle; a row edited meanwhile gets the id and sends its edit.
  static Settlement conflicted(const TakenRow& row, const nlohmann::json& serverRecord);
  engine::Task<void> settleAccepted(const TakenRow& row, platform::sqlite::Row keep = {},
                                    platform::sqlite::Row columns = {});
  engine::Task<void> fail(const TakenRow& row, std::exception_ptr error, FailurePolicy policy,
                          std::string action = "sync");

  const std::string& table() const { return table_; }

 private:
  SyncPass& pass_;
  std::string table_;
  std::string logType_;
};

// The answer's body as an object (UnexpectedAnswer otherwise).
const nlohmann::json& answerObject(const ApiResponse& response);
// The answer's "id" as an integer (UnexpectedAnswer otherwise).
std::int64_t answerIntegerId(const ApiResponse& response);
// The answer's "version", or `fallback`.
nlohmann::json answerVersion(const ApiResponse& response, nlohmann::json fallback);

}  // namespace hub::offline
