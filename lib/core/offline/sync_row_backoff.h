#pragma once
// The retry state of rows whose upload failed, one entry per row in a small
// table of its own (`sync_row_backoff`), so the failure log can be pruned
// freely. A row the server refused waits longer after each refusal in a
// row: the next pass, then 5 minutes, 1 hour and 6 hours; an edit made after
// the last refusal is sent at the next pass. Transient failures (no answer,
// 5xx, 408, 429) are recorded too, as attempts that may have reached the
// server, but never make a row wait.
//
// The table is the device's bookkeeping, created where missing after every
// open as the owner columns are: it changes nothing the schema version of a
// stored file stands for, and an older build simply does not read it.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/sql_executor.h"

namespace hub::offline {

struct RowBackoff {
  std::int64_t lastFailedAt = 0;  // epoch milliseconds
  int refusals = 0;               // refusals in a row, up to the last failure
};

// The wait after `refusals` refusals in a row, with `step` the second wait
// (5 minutes by default): 0, step, 12 × step, then 72 × step for good.
std::int64_t refusalRetryDelayMillis(int refusals, std::chrono::milliseconds step);

class SyncRowBackoff {
 public:
  static constexpr const char* kTable = "sync_row_backoff";

  static void createTable(platform::sqlite::SqlExecutor& ex);

  explicit SyncRowBackoff(std::shared_ptr<platform::sqlite::Database> db) : db_(std::move(db)) {}
  // Every entry of a table's rows, by local id.
  engine::Task<std::map<std::string, RowBackoff>> entries(std::string entityType);
  // One failure of a row: `refusals` is its count of refusals in a row now
  // (0 after a transient failure).
  engine::Task<void> recordFailure(std::string entityType, std::string entityId, int refusals);
  // Entries of rows that are gone or synced.
  engine::Task<void> prune();

 private:
  std::shared_ptr<platform::sqlite::Database> db_;
};

}  // namespace hub::offline
