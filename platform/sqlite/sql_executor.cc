/*
 * Runs SQL text synchronously on one connection and hands back rows, change counts or a rowid. The
 * table helpers first have a builder turn their arguments into text and values, then pass both to
 * rawQuery or rawExecute, which share one prepare, bind and step loop. Scripts go straight to
 * SQLite, without the statement cache or bound values.
 */
#include "platform/sqlite/sql_executor.h"

#include <sqlite3.h>

#include "platform/sqlite/sqlite_error.h"

namespace platform::sqlite {

namespace {

// Prepares (or takes from the cache), binds and steps one statement;
// collects rows when asked.
void run(sqlite3* db, StatementCache* cache, const std::string& sql, const Args& args, Rows* rows) {
  PreparedStatement stmt(db, cache, sql);
  stmt.bindAll(args);
  int columns = -1;
  while (stmt.step()) {
    if (!rows) continue;
    // Counted once stepped: a kept statement that a schema change made stale
    // is compiled again by its first step, and "*" may name more columns now.
    if (columns < 0) columns = stmt.columnCount();
    Row row = Row::object();
    // Keyed by column name, so two columns of one name leave a single entry with the later value:
    // SELECT 1 AS n, 2 AS n gives n = 2.
    for (int i = 0; i < columns; ++i) row[stmt.columnName(i)] = stmt.column(i);
    rows->push_back(std::move(row));
  }
}

}  // namespace

PreparedStatement SqlExecutor::prepare(const std::string& sql) { return PreparedStatement(db_, cache_, sql); }

ExecResult SqlExecutor::rawExecute(const std::string& sql, const Args& args) {
  run(db_, cache_, sql, args, nullptr);
  // Both numbers belong to the connection, not the statement, so they are read before anything
  // else runs on it.
  return {sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

Rows SqlExecutor::rawQuery(const std::string& sql, const Args& args) {
  Rows rows;
  run(db_, cache_, sql, args, &rows);
  return rows;
}

void SqlExecutor::executeScript(const std::string& sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string msg = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw SqliteError(sqlite3_extended_errcode(db_), msg);
  }
}

Rows SqlExecutor::query(const std::string& table, const QueryOptions& options) {
  auto s = buildQuery(table, options);
  return rawQuery(s.sql, s.args);
}

std::int64_t SqlExecutor::insert(const std::string& table, const Row& values, ConflictAlgorithm conflict) {
  auto s = buildInsert(table, values, conflict);
  auto r = rawExecute(s.sql, s.args);
  // A skipped insert leaves the connection's last rowid at an earlier insert's value, so with zero
  // changes it must not be returned.
  return r.changes == 0 ? 0 : r.lastInsertRowId;
}

std::int64_t SqlExecutor::update(const std::string& table, const Row& values, const std::string& where,
                                 const Args& whereArgs, ConflictAlgorithm conflict) {
  auto s = buildUpdate(table, values, where, whereArgs, conflict);
  return rawExecute(s.sql, s.args).changes;
}

std::int64_t SqlExecutor::del(const std::string& table, const std::string& where, const Args& whereArgs) {
  auto s = buildDelete(table, where, whereArgs);
  return rawExecute(s.sql, s.args).changes;
}

}  // namespace platform::sqlite
