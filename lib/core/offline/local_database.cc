#include "core/offline/local_database.h"

#include <glib.h>

#include <stdexcept>

#include "core/offline/local_owner.h"
#include "core/offline/local_schema.h"
#include "core/offline/offline_entities.h"
#include "core/offline/online_create_attempts.h"
#include "core/offline/sync_create_attempts.h"
#include "core/offline/sync_row_backoff.h"
#include "platform/dirs/user_dirs.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {

struct State {
  std::shared_ptr<platform::sqlite::Database> db;
  std::optional<std::string> lastError;
  std::function<void(int)> upgradeStepHook;
};

State& state() {
  static State s;
  return s;
}

// A file written by a newer version of the app: its tables may mean things
// this version does not know, so it is neither upgraded nor marked with our
// version (which would make the newer app skip its own migrations).
std::string newerFileMessage(int found) {
  return "the file has schema version " + std::to_string(found) + ", newer than version " +
         std::to_string(LocalDatabase::kVersion) + " of this app; it is left unchanged";
}

struct NewerSchema : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

engine::Task<void> LocalDatabase::initialize() {
  if (isReady()) co_return;
  state().lastError.reset();
  try {
    co_await open();
  } catch (const std::exception& e) {
    state().db.reset();
    state().lastError = e.what();
  } catch (...) {
    state().db.reset();
    state().lastError = "unknown error";
  }
  if (state().lastError) {
    // No stack trace is available here; the text says what failed.
    g_warning("Failed to initialize local database: %s\n(the app works online only)", state().lastError->c_str());
  }
}

engine::Task<void> LocalDatabase::open() {
  // A new file takes its entity tables from the registry: made without it,
  // it would be at version 10 without them for good.
  if (!offlineEntitiesInstalled()) throw std::logic_error("the offline entities were not installed before the open");
  const std::string path = platform::dirs::databaseDirectory() + "/" + kFileName;
  auto hook = state().upgradeStepHook;
  platform::sqlite::OpenOptions options{
      .version = kVersion,
      .onCreate = [](platform::sqlite::SqlExecutor& ex) { local_schema::onCreate(ex); },
      .onUpgrade = [hook](platform::sqlite::SqlExecutor& ex, int oldVersion,
                          int newVersion) { local_schema::onUpgrade(ex, oldVersion, newVersion, hook); },
      .onDowngrade = [](platform::sqlite::SqlExecutor&, int oldVersion,
                        int) { throw NewerSchema(newerFileMessage(oldVersion)); },
  };
  auto opening = platform::sqlite::Database::open(path, std::move(options));
  auto db = co_await opening;
  std::exception_ptr failure;
  try {
    // With the write-ahead log and NORMAL syncing a commit costs no fsync of
    // its own; a killed app still loses nothing it committed (only a power
    // cut may drop the last commits, never corrupt the file). Offline saves
    // are single-row commits, so this is what keeps them cheap.
    auto wal = db->rawQuery("PRAGMA journal_mode = WAL");
    co_await wal;
    auto normal = db->rawExecute("PRAGMA synchronous = NORMAL");
    co_await normal;
    auto owner = LocalOwner::current();
    auto prepare = [owner](platform::sqlite::SqlExecutor& ex) {
      LocalOwner::prepareSchema(ex, owner);
      SyncRowBackoff::createTable(ex);
      SyncCreateAttempts::createTable(ex);
      OnlineCreateAttempts::createTable(ex);
    };
    auto prepared = db->transaction(prepare);
    co_await prepared;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    auto closing = db->close();
    co_await closing;
    std::rethrow_exception(failure);
  }
  state().db = std::move(db);
}

engine::Task<bool> LocalDatabase::ensureInitialized() {
  if (isReady()) co_return true;
  co_await initialize();
  co_return isReady();
}

bool LocalDatabase::isReady() { return state().db && state().db->isOpen(); }

std::shared_ptr<platform::sqlite::Database> LocalDatabase::databaseIfReady() {
  return isReady() ? state().db : nullptr;
}

std::shared_ptr<platform::sqlite::Database> LocalDatabase::database() {
  if (isReady()) return state().db;
  std::string message = "Database not initialized. Call LocalDatabase.initialize() first.";
  if (state().lastError) message += " (" + *state().lastError + ")";
  throw std::logic_error(message);
}

std::optional<std::string> LocalDatabase::lastError() { return state().lastError; }

engine::Task<void> LocalDatabase::closeForTesting() {
  auto db = std::move(state().db);
  state().lastError.reset();
  if (db) {
    auto closing = db->close();
    co_await closing;
  }
}

void LocalDatabase::setUpgradeStepHookForTesting(std::function<void(int step)> hook) {
  state().upgradeStepHook = std::move(hook);
}

}  // namespace hub::offline
