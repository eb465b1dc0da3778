/*
 * Compiles SQL text and keeps the results for reuse on one connection. acquire marks a kept
 * statement as in use until release gets it back. A list holds the entries by recency and a map
 * finds them by text, so both must change together.
 */
#include "platform/sqlite/statement_cache.h"

#include <sqlite3.h>

#include <cctype>

#include "platform/sqlite/sqlite_error.h"

namespace platform::sqlite {

sqlite3_stmt* prepareOne(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, &tail);
  if (rc != SQLITE_OK) throw SqliteError(sqlite3_extended_errcode(db), std::string(sqlite3_errmsg(db)) + " (prepare)");
  // Only whitespace and semicolons may follow the first statement: "SELECT 1; " passes, "SELECT 1;
  // SELECT 2" throws.
  for (const char* p = tail; p && *p; ++p) {
    if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
      sqlite3_finalize(statement);
      throw SqliteError(SQLITE_MISUSE, "one statement at a time (use executeScript for scripts)");
    }
  }
  return statement;
}

sqlite3_stmt* StatementCache::acquire(sqlite3* db, const std::string& sql) {
  if (auto found = bySql_.find(sql); found != bySql_.end()) {
    auto entry = found->second;
    if (!entry->inUse) {
      // splice moves the node without invalidating iterators, so the one held in bySql_ stays
      // good.
      entries_.splice(entries_.begin(), entries_, entry);
      entry->inUse = true;
      return entry->statement;
    }
    return prepareOne(db, sql);  // finalized by release(), being no entry's
  }
  sqlite3_stmt* statement = prepareOne(db, sql);
  if (!statement) return nullptr;
  // A statement in use at the back stops the eviction, so the list can pass the limit until a
  // later acquire.
  while (entries_.size() >= limit_ && !entries_.empty() && !entries_.back().inUse) {
    bySql_.erase(entries_.back().sql);
    sqlite3_finalize(entries_.back().statement);
    entries_.pop_back();
  }
  entries_.push_front(Entry{sql, statement, true});
  bySql_[sql] = entries_.begin();
  return statement;
}

void StatementCache::release(sqlite3_stmt* statement) {
  if (!statement) return;
  for (auto& entry : entries_) {
    if (entry.statement != statement) continue;
    sqlite3_reset(statement);
    // sqlite3_reset keeps bound values, so they are cleared separately.
    sqlite3_clear_bindings(statement);
    entry.inUse = false;
    return;
  }
  sqlite3_finalize(statement);
}

void StatementCache::clear() {
  for (auto& entry : entries_) sqlite3_finalize(entry.statement);
  entries_.clear();
  bySql_.clear();
}

}  // namespace platform::sqlite
