#pragma once
// LocalDatabase: the one SQLite file of the device ("quorvel_hub.db" in the
// database directory), opened once for the life of the process at schema
// version 10. Every user must cope with its absence: a failed open leaves the
// app working online only, and the failure's text is kept for `database()`.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"

namespace platform::sqlite {
class Database;
}

namespace hub::offline {

class LocalDatabase {
 public:
  static constexpr int kVersion = 10;
  static constexpr const char* kFileName = "quorvel_hub.db";

  // Opens the file unless it is open. Never throws: a failure is logged,
  // remembered and leaves the database absent.
  static engine::Task<void> initialize();
  // True at once when open; otherwise tries `initialize` again.
  static engine::Task<bool> ensureInitialized();
  static bool isReady();
  // The open connection, or null. Never throws.
  static std::shared_ptr<platform::sqlite::Database> databaseIfReady();
  // The open connection; throws std::logic_error naming the last failure.
  static std::shared_ptr<platform::sqlite::Database> database();
  // The text of the last failed `initialize`, if the last one failed.
  static std::optional<std::string> lastError();

  // Tests: closes the connection so that the next `initialize` opens the file
  // again (the path follows the database directory at that moment), and
  // installs a step hook that runs inside the upgrade transaction.
  static engine::Task<void> closeForTesting();
  static void setUpgradeStepHookForTesting(std::function<void(int step)> hook);

 private:
  static engine::Task<void> open();
};

}  // namespace hub::offline
