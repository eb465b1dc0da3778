#pragma once
// Database: one SQLite connection behind one engine::Worker thread. Every call
// runs on the worker and returns a Task resumed on the main loop; calls
// complete in the order they were made. Values are bound as parameters only;
// the helper builders validate table and column names. Statements stay
// prepared on the connection (StatementCache) for the next call of the same
// text. Failures are SqliteError.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/async/task.h"
#include "engine/async/worker.h"
#include "platform/sqlite/batch.h"
#include "platform/sqlite/sql_executor.h"
#include "platform/sqlite/sqlite_error.h"

namespace platform::sqlite {

// Rows inserted, updated or deleted per table.
using TableChangeCounts = std::map<std::string, std::uint64_t>;

struct OpenOptions {
  // The schema version kept in PRAGMA user_version. 0 leaves it alone.
  int version = 0;
  // Run on the worker inside one exclusive transaction that also sets the new
  // user version; an exception rolls all of it back and fails the open.
  // Version 0 on disk: onCreate. Older: onUpgrade(old, new). Newer:
  // onDowngrade(old, new) when given, else nothing.
  std::function<void(SqlExecutor&)> onCreate;
  std::function<void(SqlExecutor&, int oldVersion, int newVersion)> onUpgrade;
  std::function<void(SqlExecutor&, int oldVersion, int newVersion)> onDowngrade;
  std::chrono::milliseconds busyTimeout{5000};
  bool readOnly = false;
};

class Database {
 public:
  // Opens (creating it unless readOnly) the file at `path`; its directory must
  // exist. While a Database of the same path is open, opening it again yields
  // that same one (and ignores the new options).
  static engine::Task<std::shared_ptr<Database>> open(std::string path, OpenOptions options = {});

  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& path() const { return path_; }
  bool isOpen() const;

  engine::Task<ExecResult> rawExecute(std::string sql, Args args = {});
  engine::Task<Rows> rawQuery(std::string sql, Args args = {});
  engine::Task<Rows> query(std::string table, QueryOptions options = {});
  engine::Task<std::int64_t> insert(std::string table, Row values,
                                    ConflictAlgorithm conflict = ConflictAlgorithm::Abort);
  engine::Task<std::int64_t> update(std::string table, Row values, std::string where = {}, Args whereArgs = {},
                                    ConflictAlgorithm conflict = ConflictAlgorithm::Abort);
  engine::Task<std::int64_t> del(std::string table, std::string where = {}, Args whereArgs = {});

  // Runs every step of the batch in one exclusive transaction.
  engine::Task<std::vector<Value>> commitBatch(Batch batch);

  // Runs fn(SqlExecutor&) on the worker outside any transaction: a read that
  // shapes its rows while stepping them, with no row of JSON per result.
  template <typename Fn>
  auto read(Fn fn) -> engine::Task<std::invoke_result_t<Fn&, SqlExecutor&>> {
    return onWorker(std::move(fn));
  }

  // Runs fn(SqlExecutor&) on the worker inside BEGIN EXCLUSIVE ... COMMIT;
  // an exception from fn rolls the transaction back and fails the task.
  template <typename Fn>
  auto transaction(Fn fn) -> engine::Task<std::invoke_result_t<Fn&, SqlExecutor&>> {
    using R = std::invoke_result_t<Fn&, SqlExecutor&>;
    return onWorker([fn = std::move(fn)](SqlExecutor& ex) mutable -> R {
      Transaction tx(ex);
      if constexpr (std::is_void_v<R>) {
        fn(ex);
        tx.commit();
      } else {
        R result = fn(ex);
        tx.commit();
        return result;
      }
    });
  }

  // The rows changed per table on this connection since it opened, whoever
  // changed them (SQLite's update hook: rows of WITHOUT ROWID tables and rows
  // an INSERT OR REPLACE removes are not counted). Two of them taken around
  // some work tell which tables it changed.
  engine::Task<TableChangeCounts> tableChangeCounts();
  // Closes the connection after the calls already made; later calls fail.
  engine::Task<void> close();

  // An exclusive transaction on the worker: rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqlExecutor& ex);
    ~Transaction();
    void commit();

   private:
    SqlExecutor& ex_;
    bool done_ = false;
  };

  struct Connection;

 private:
  Database(std::string path);

  template <typename Fn>
  auto onWorker(Fn fn) -> engine::Task<std::invoke_result_t<Fn&, SqlExecutor&>> {
    return worker_->run([conn = connection_, fn = std::move(fn)]() mutable {
      SqlExecutor ex = executorFor(*conn);
      return fn(ex);
    });
  }
  // Throws SqliteError when the connection is closed.
  static SqlExecutor executorFor(Connection& conn);

  std::string path_;
  std::shared_ptr<Connection> connection_;
  std::unique_ptr<engine::Worker> worker_;
};

}  // namespace platform::sqlite
