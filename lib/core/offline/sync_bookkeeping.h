#pragma once
// SyncBookkeeping: the rows of sync_logs (one per recorded failure) and
// sync_metadata (one mark per entity type: when its pull last completed),
// plus the retry schedule of rows whose upload failed for good.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

// The last recorded upload failure of one row.
struct RowFailure {
  std::int64_t at = 0;  // epoch milliseconds
  int retryCount = 0;   // earlier failures in a row before this one
};

// When a row in "error" may be sent again: base × 2^retries, at most an hour.
std::int64_t retryDelayMillis(int retryCount, std::chrono::milliseconds base);

class SyncBookkeeping {
 public:
  SyncBookkeeping() = default;
  explicit SyncBookkeeping(std::shared_ptr<platform::sqlite::Database> db) : db_(std::move(db)) {}

  // Inserts one "error" row; retryCount goes into retry_count.
  engine::Task<void> logSyncError(std::string entityType, std::string entityId, std::string action, std::string message,
                                  int retryCount = 0);
  // The last upload failure ("sync" or "delete") of each row of a table.
  engine::Task<std::map<std::string, RowFailure>> lastFailures(std::string entityType);
  // None without a database, without a row, or when the read fails.
  engine::Task<std::optional<std::int64_t>> lastSyncTimestamp(std::string key);
  // Failures are ignored.
  engine::Task<void> updateLastSyncTimestamp(std::string key, std::int64_t millis);

 private:
  std::shared_ptr<platform::sqlite::Database> db_;
};

}  // namespace hub::offline
