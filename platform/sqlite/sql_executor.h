#pragma once
// SqlExecutor: synchronous access to an open connection, handed to code that
// runs on the database's worker thread (onCreate/onUpgrade, transactions,
// batches). Never keep it beyond the callback it was given to. Every method
// throws SqliteError.

#include <cstdint>
#include <string>

#include "platform/sqlite/prepared_statement.h"
#include "platform/sqlite/sql_statement.h"

struct sqlite3;

namespace platform::sqlite {

class StatementCache;

class SqlExecutor {
 public:
  // With a cache, statements are kept prepared across calls (the
  // connection's own cache, see Database); without, each is compiled anew.
  explicit SqlExecutor(sqlite3* db, StatementCache* cache = nullptr) : db_(db), cache_(cache) {}

  ExecResult rawExecute(const std::string& sql, const Args& args = {});
  Rows rawQuery(const std::string& sql, const Args& args = {});
  // Runs several ;-separated statements without parameters (schema scripts).
  void executeScript(const std::string& sql);

  Rows query(const std::string& table, const QueryOptions& options = {});
  // The new row's rowid; 0 when Ignore skipped the row.
  std::int64_t insert(const std::string& table, const Row& values,
                      ConflictAlgorithm conflict = ConflictAlgorithm::Abort);
  // The number of rows changed.
  std::int64_t update(const std::string& table, const Row& values, const std::string& where = {},
                      const Args& whereArgs = {}, ConflictAlgorithm conflict = ConflictAlgorithm::Abort);
  std::int64_t del(const std::string& table, const std::string& where = {}, const Args& whereArgs = {});

  // The statement of `sql` to bind and step row by row (see PreparedStatement).
  PreparedStatement prepare(const std::string& sql);

  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_;
  StatementCache* cache_;
};

}  // namespace platform::sqlite
