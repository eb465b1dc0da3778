#pragma once
// Batch: statements collected on the loop and run by Database::commitBatch on
// the worker as one transaction; all take effect, or none.

#include <functional>
#include <string>
#include <vector>

#include "platform/sqlite/sql_executor.h"

namespace platform::sqlite {

class Batch {
 public:
  // Each result of commitBatch is, in order: {"changes", "lastInsertRowId"} for
  // rawExecute, the rowid for insert, the count for update and del, and an
  // array of rows for rawQuery and query.
  void rawExecute(std::string sql, Args args = {});
  void rawQuery(std::string sql, Args args = {});
  void query(std::string table, QueryOptions options = {});
  void insert(std::string table, Row values, ConflictAlgorithm conflict = ConflictAlgorithm::Abort);
  void update(std::string table, Row values, std::string where = {}, Args whereArgs = {},
              ConflictAlgorithm conflict = ConflictAlgorithm::Abort);
  void del(std::string table, std::string where = {}, Args whereArgs = {});

  size_t size() const { return steps_.size(); }
  std::vector<Value> runAll(SqlExecutor& executor) const;

 private:
  std::vector<std::function<Value(SqlExecutor&)>> steps_;
};

}  // namespace platform::sqlite
