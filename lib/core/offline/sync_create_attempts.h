#pragma once
// What each create that may have reached the server sent, kept until its row
// settles: the bodies of its attempts and when the first went out, one entry
// per row in a small table of its own (`sync_create_attempts`). An entry is
// written before its request goes, so after a lost answer, a time-out or a
// process stopped mid-request the push still knows what to look the record
// up by (entity_push.cc), also when the row was edited since.
//
// Like sync_row_backoff, the table is the device's bookkeeping, created where
// missing after every open: it changes nothing the schema version of a stored
// file stands for, and an older build simply does not read it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/sql_executor.h"

namespace hub::offline {

struct CreateAttempt {
  std::int64_t firstSentAt = 0;      // epoch milliseconds
  std::vector<nlohmann::json> sent;  // every distinct body, oldest first
};

class SyncCreateAttempts {
 public:
  static constexpr const char* kTable = "sync_create_attempts";

  static void createTable(platform::sqlite::SqlExecutor& ex);
  // The row's entry goes with its settlement (same transaction).
  static void forget(platform::sqlite::SqlExecutor& ex, const std::string& entityType, const nlohmann::json& entityId);

  explicit SyncCreateAttempts(std::shared_ptr<platform::sqlite::Database> db) : db_(std::move(db)) {}
  // Every entry of a table's rows, by local id.
  engine::Task<std::map<std::string, CreateAttempt>> entries(std::string entityType);
  // `body` is about to go out for the row: added to its entry (the first
  // attempt's time stays), with `alsoWrite` (marking the row "syncing") in
  // the same transaction.
  engine::Task<void> record(std::string entityType, nlohmann::json entityId, nlohmann::json body,
                            std::function<void(platform::sqlite::SqlExecutor&)> alsoWrite = {});
  // An attempt the server refused outright (a 4xx answer): it stored nothing,
  // so its body is no longer looked for; an entry left without one goes.
  engine::Task<void> withdraw(std::string entityType, nlohmann::json entityId, nlohmann::json body);
  // Entries whose row is gone or holds its server id.
  engine::Task<void> prune(std::string entityType);

 private:
  std::shared_ptr<platform::sqlite::Database> db_;
};

}  // namespace hub::offline
