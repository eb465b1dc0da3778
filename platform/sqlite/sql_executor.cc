#include "platform/sqlite/sql_executor.h"

#include <sqlite3.h>

#include "platform/sqlite/sqlite_error.h"
#include "platform/sqlite/statement_cache.h"

namespace platform::sqlite {

namespace {

[[noreturn]] void fail(sqlite3* db, int rc, const std::string& context) {
  int code = db ? sqlite3_extended_errcode(db) : rc;
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw SqliteError(code ? code : rc, msg + (context.empty() ? "" : " (" + context + ")"));
}

// One statement for the length of a call: the cache's (given back reset)
// or a fresh one (finalized).
struct Lease {
  StatementCache* cache;
  sqlite3_stmt* s;
  Lease(sqlite3* db, StatementCache* c, const std::string& sql)
      : cache(c), s(c ? c->acquire(db, sql) : prepareOne(db, sql)) {}
  ~Lease() {
    if (cache) cache->release(s);
    else sqlite3_finalize(s);
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
};

void bind(sqlite3* db, sqlite3_stmt* s, const Args& args) {
  int expected = sqlite3_bind_parameter_count(s);
  if (expected != int(args.size())) {
    throw SqliteError(SQLITE_RANGE, "statement takes " + std::to_string(expected) + " arguments, got " +
                                        std::to_string(args.size()));
  }
  for (int i = 0; i < int(args.size()); ++i) {
    const Value& v = args[size_t(i)];
    int rc = SQLITE_OK;
    switch (v.type()) {
      case Value::value_t::null: rc = sqlite3_bind_null(s, i + 1); break;
      case Value::value_t::boolean: rc = sqlite3_bind_int(s, i + 1, v.get<bool>() ? 1 : 0); break;
      case Value::value_t::number_integer: rc = sqlite3_bind_int64(s, i + 1, v.get<std::int64_t>()); break;
      case Value::value_t::number_unsigned: {
        auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(INT64_MAX)) throw SqliteError(SQLITE_MISMATCH, "integer argument out of range");
        rc = sqlite3_bind_int64(s, i + 1, std::int64_t(u));
        break;
      }
      case Value::value_t::number_float: rc = sqlite3_bind_double(s, i + 1, v.get<double>()); break;
      case Value::value_t::string: {
        const auto& str = v.get_ref<const std::string&>();
        rc = sqlite3_bind_text64(s, i + 1, str.data(), str.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
      case Value::value_t::binary: {
        const auto& bin = v.get_binary();
        rc = sqlite3_bind_blob64(s, i + 1, bin.data(), bin.size(), SQLITE_TRANSIENT);
        break;
      }
      default:
        throw SqliteError(SQLITE_MISMATCH, "argument " + std::to_string(i + 1) + " is a JSON " + v.type_name() +
                                               "; store it as text");
    }
    if (rc != SQLITE_OK) fail(db, rc, "bind");
  }
}

Value column(sqlite3_stmt* s, int i) {
  switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      return Value(std::string(text, size_t(sqlite3_column_bytes(s, i))));
    }
    case SQLITE_BLOB: {
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, i));
      std::vector<std::uint8_t> bytes(data, data + sqlite3_column_bytes(s, i));
      return Value::binary(std::move(bytes));
    }
    default: return Value(nullptr);
  }
}

// Prepares (or takes from the cache), binds and steps one statement;
// collects rows when asked.
void run(sqlite3* db, StatementCache* cache, const std::string& sql, const Args& args, Rows* rows) {
  Lease stmt(db, cache, sql);
  if (!stmt.s) {
    if (!args.empty()) throw SqliteError(SQLITE_RANGE, "empty statement takes no arguments");
    return;
  }
  bind(db, stmt.s, args);
  int rc;
  int columns = -1;
  while ((rc = sqlite3_step(stmt.s)) == SQLITE_ROW) {
    if (!rows) continue;
    // Counted once stepped: a kept statement that a schema change made stale
    // is compiled again by its first step, and "*" may name more columns now.
    if (columns < 0) columns = sqlite3_column_count(stmt.s);
    Row row = Row::object();
    for (int i = 0; i < columns; ++i) row[sqlite3_column_name(stmt.s, i)] = column(stmt.s, i);
    rows->push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) fail(db, rc, "step");
}

}  // namespace

ExecResult SqlExecutor::rawExecute(const std::string& sql, const Args& args) {
  run(db_, cache_, sql, args, nullptr);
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
