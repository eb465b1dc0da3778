/*
 * Keeps each SQLite connection on a worker thread of its own, and a main-loop registry through
 * which repeated opens of a path share one Database. open() looks for a live entry, then for an
 * opening under way, and only then starts a job. Data calls move their arguments into a closure
 * that the worker runs with an executor over the shared connection. Transaction guards grouped
 * work, both the version callbacks during opening and later transactions and batches.
 */
#include "platform/sqlite/database.h"

#include <sqlite3.h>

#include <atomic>
#include <map>

#include "engine/async/promise.h"
#include "platform/sqlite/statement_cache.h"

namespace platform::sqlite {

// Shared by the Database and its queued jobs, so the handle lasts as long as any of them needs it.
struct Database::Connection {
  // Used on the worker only (and after it stopped); atomic so that isOpen()
  // may look from the loop.
  std::atomic<sqlite3*> db{nullptr};
  // Worker only; emptied before the handle closes.
  StatementCache statements;
  // Worker only: the update hook's counts.
  TableChangeCounts changes;
  // Statements go first, because sqlite3_close_v2 puts off the real closing while any are left.
  // After close() the handle is null and is not closed twice.
  ~Connection() {
    statements.clear();
    if (auto* handle = db.load()) sqlite3_close_v2(handle);
  }
};

namespace {

// Open databases and openings under way, by path; main loop only.
struct Registry {
  // Weak, so the registry never keeps a database alive by itself.
  std::map<std::string, std::weak_ptr<Database>> open;
  std::map<std::string, engine::Promise<std::shared_ptr<Database>>> opening;
};
// Never destroyed: a database held by another static (the app's local
// store) is closed at exit after the statics built before it, and its
// destructor still looks itself up here.
Registry& registry() {
  static Registry& r = *new Registry;
  return r;
}

void openOnWorker(Database::Connection& conn, const std::string& path, const OpenOptions& options) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, so the handle must not be used by
  // two threads at once; the single worker ensures that.
  int flags =
      (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and the details are on it. They
    // are copied out before it is closed; a null handle leaves only the result code.
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int code = db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close_v2(db);
    throw SqliteError(code, "cannot open " + path + ": " + msg);
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, int(options.busyTimeout.count()));
  try {
    SqlExecutor ex(db);
    // Reading the version first also tells a damaged file at once.
    auto rows = ex.rawQuery("PRAGMA user_version");
    int old = int(rows.at(0).at("user_version").get<std::int64_t>());
    // With version 3 requested, a file at 2 gets onUpgrade(ex, 2, 3) and one at 5 gets
    // onDowngrade(ex, 5, 3). A missing callback is skipped, but the new number is still written.
    if (options.version > 0 && old != options.version) {
      // Lives inside the try block, so its rollback runs before the catch below closes the handle.
      Database::Transaction tx(ex);
      if (old == 0) {
        if (options.onCreate) options.onCreate(ex);
      } else if (old < options.version) {
        if (options.onUpgrade) options.onUpgrade(ex, old, options.version);
      } else if (options.onDowngrade) {
        options.onDowngrade(ex, old, options.version);
      }
      // PRAGMA takes no parameters; the version is our own integer.
      ex.rawExecute("PRAGMA user_version = " + std::to_string(options.version));
      tx.commit();
    }
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  // Installed after the version callbacks, so rows they write are not counted. The hook keeps a
  // pointer into `conn`, which therefore has to outlive the handle.
  sqlite3_update_hook(
      db,
      [](void* counts, int, const char*, const char* table, sqlite3_int64) {
        ++(*static_cast<TableChangeCounts*>(counts))[table];
      },
      &conn.changes);
  // Published last: isOpen() turns true only once the schema is ready.
  conn.db = db;
}

}  // namespace

Database::Database(std::string path)
    : path_(std::move(path)),
      connection_(std::make_shared<Connection>()),
      worker_(std::make_unique<engine::Worker>("sqlite")) {}

Database::~Database() {
  worker_.reset();  // finishes the calls already queued
  auto& open = registry().open;
  // After a close and reopen the entry may belong to a newer, live Database of the same path; only
  // an expired one is removed.
  if (auto it = open.find(path_); it != open.end() && it->second.expired()) open.erase(it);
}

bool Database::isOpen() const { return connection_->db != nullptr; }

SqlExecutor Database::executorFor(Connection& conn) {
  sqlite3* handle = conn.db.load();
  if (!handle) throw SqliteError(SQLITE_MISUSE, "database is closed");
  return SqlExecutor(handle, &conn.statements);
}

engine::Task<std::shared_ptr<Database>> Database::open(std::string path, OpenOptions options) {
  auto& reg = registry();
  if (auto it = reg.open.find(path); it != reg.open.end()) {
    // An entry may have expired or been closed; then a fresh opening follows.
    if (auto db = it->second.lock(); db && db->isOpen()) co_return db;
  }
  // Later callers wait on the first caller's promise and share its outcome, failure included.
  if (auto it = reg.opening.find(path); it != reg.opening.end()) {
    auto waiting = it->second.task();
    co_return co_await waiting;
  }
  engine::Promise<std::shared_ptr<Database>> promise;
  // Registered before the first suspension below, so a call made in the meantime finds it.
  reg.opening.emplace(path, promise);
  std::shared_ptr<Database> db(new Database(path));
  std::exception_ptr failure;
  // Named task: GCC 12 destroys lambda temporaries inside a co_await
  // expression twice.
  auto job = [conn = db->connection_, path, options] { openOnWorker(*conn, path, options); };
  auto opened = db->worker_->run(std::move(job));
  try {
    co_await opened;
  } catch (...) {
    failure = std::current_exception();
  }
  // Removed on success and failure alike, before the promise settles, so an open after a failure
  // tries again.
  registry().opening.erase(path);
  if (failure) {
    promise.reject(failure);
    std::rethrow_exception(failure);
  }
  // Entered before the promise resolves, so a resumed waiter that opens the path again finds this
  // database.
  registry().open[path] = db;
  promise.resolve(db);
  co_return db;
}

engine::Task<ExecResult> Database::rawExecute(std::string sql, Args args) {
  return onWorker([sql = std::move(sql), args = std::move(args)](SqlExecutor& ex) { return ex.rawExecute(sql, args); });
}

engine::Task<Rows> Database::rawQuery(std::string sql, Args args) {
  return onWorker([sql = std::move(sql), args = std::move(args)](SqlExecutor& ex) { return ex.rawQuery(sql, args); });
}

engine::Task<Rows> Database::query(std::string table, QueryOptions options) {
  return onWorker(
      [table = std::move(table), options = std::move(options)](SqlExecutor& ex) { return ex.query(table, options); });
}

engine::Task<std::int64_t> Database::insert(std::string table, Row values, ConflictAlgorithm conflict) {
  return onWorker([table = std::move(table), values = std::move(values), conflict](SqlExecutor& ex) {
    return ex.insert(table, values, conflict);
  });
}

engine::Task<std::int64_t> Database::update(std::string table, Row values, std::string where, Args whereArgs,
                                            ConflictAlgorithm conflict) {
  return onWorker([table = std::move(table), values = std::move(values), where = std::move(where),
                   whereArgs = std::move(whereArgs),
                   conflict](SqlExecutor& ex) { return ex.update(table, values, where, whereArgs, conflict); });
}

engine::Task<std::int64_t> Database::del(std::string table, std::string where, Args whereArgs) {
  return onWorker([table = std::move(table), where = std::move(where),
                   whereArgs = std::move(whereArgs)](SqlExecutor& ex) { return ex.del(table, where, whereArgs); });
}

engine::Task<std::vector<Value>> Database::commitBatch(Batch batch) {
  // The results are collected before COMMIT, so if that fails the caller gets the error and no
  // results.
  return transaction([batch = std::move(batch)](SqlExecutor& ex) { return batch.runAll(ex); });
}

engine::Task<TableChangeCounts> Database::tableChangeCounts() {
  // Goes to the worker without executorFor, so the counts can still be read after close(). Queued
  // like any other call, it sees the changes of those made before it.
  return worker_->run([conn = connection_] { return conn->changes; });
}

engine::Task<void> Database::close() {
  auto& open = registry().open;
  // The path is released at once on the loop, while the handle closes only when the worker gets
  // there.
  if (auto it = open.find(path_); it != open.end()) open.erase(it);
  return worker_->run([conn = connection_] {
    conn->statements.clear();
    // The exchange makes a second close() harmless: it finds null and does nothing.
    if (auto* handle = conn->db.exchange(nullptr)) sqlite3_close_v2(handle);
  });
}

// If BEGIN throws, the object was never constructed, so no ROLLBACK follows.
Database::Transaction::Transaction(SqlExecutor& ex) : ex_(ex) { ex_.rawExecute("BEGIN EXCLUSIVE"); }

// Must not let an exception out, since it may run while another one is unwinding.
Database::Transaction::~Transaction() {
  if (done_) return;
  try {
    ex_.rawExecute("ROLLBACK");
  } catch (...) {
    // SQLite may already have rolled back (e.g. after SQLITE_FULL).
  }
}

void Database::Transaction::commit() {
  ex_.rawExecute("COMMIT");
  // Set only after COMMIT succeeded; a failed COMMIT leaves the destructor to roll back.
  done_ = true;
}

}  // namespace platform::sqlite
