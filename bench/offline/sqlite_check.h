#pragma once
// The raw SQLite side of a benchmark stops at the first failing call.

#include <sqlite3.h>

#include <stdexcept>

namespace bench {

inline void checkSqlite(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace bench
