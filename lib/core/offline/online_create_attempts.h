#pragma once
// What each online create a user may retry sent, kept until it is settled:
// the Idempotency-Key it goes with on every attempt, when the first attempt
// went out and the bodies sent, one entry per create in a small table of its
// own (`online_create_attempts`). An entry is written before its request
// goes, so after a lost answer, a time-out or a process stopped mid-request
// the next attempt knows to look its record up first (create_once.h).
//
// Like sync_create_attempts, the table is the device's bookkeeping, created
// where missing after every open. Without a local database the entries live
// in memory for the run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/sql_executor.h"

namespace hub::offline {

struct OnlineCreateAttempt {
  std::string idempotencyKey;
  std::int64_t firstSentAt = 0;      // epoch milliseconds; 0: nothing went out yet
  std::vector<nlohmann::json> sent;  // every distinct body, oldest first
};

class OnlineCreateAttempts {
 public:
  static constexpr const char* kTable = "online_create_attempts";
  static void createTable(platform::sqlite::SqlExecutor& ex);

  // Null: the entries of this run's memory.
  explicit OnlineCreateAttempts(std::shared_ptr<platform::sqlite::Database> db) : db_(std::move(db)) {}

  engine::Task<std::optional<OnlineCreateAttempt>> find(std::string createKey);
  // `body` is about to go out with `idempotencyKey`: added to the entry (the
  // first attempt's time stays).
  engine::Task<void> record(std::string createKey, std::string idempotencyKey, nlohmann::json body);
  // An attempt the server refused outright stored nothing: its body is no
  // longer looked for, and an entry left without one goes.
  engine::Task<void> withdraw(std::string createKey, nlohmann::json body);
  // The create is settled (answered, or its record found).
  engine::Task<void> forget(std::string createKey);

 private:
  std::shared_ptr<platform::sqlite::Database> db_;
};

}  // namespace hub::offline
