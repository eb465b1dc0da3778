#pragma once
// StatementCache: the prepared statements of one connection, by SQL text, so
// that a statement run again (every row of a merge asks the same lookup and
// the same insert) is bound and stepped without being compiled again. Used on
// the connection's worker only. Bounded: the least recently used statement is
// finalized when a new one would pass the limit (texts built for a varying
// number of values would otherwise pile up).

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class StatementCache {
 public:
  explicit StatementCache(std::size_t limit = 64) : limit_(limit) {}
  ~StatementCache() { clear(); }
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // A statement for `sql`, reset and with no values bound; null when the text
  // holds no statement. Throws SqliteError when it does not compile or holds
  // more than one statement. Give it back with release() once stepped. A
  // text whose statement is still out is prepared afresh for this caller.
  sqlite3_stmt* acquire(sqlite3* db, const std::string& sql);
  void release(sqlite3_stmt* statement);
  // Finalizes every statement (before the connection closes).
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string sql;
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
  };
  std::size_t limit_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> bySql_;
};

// Prepares exactly one statement (null for a text without any); throws
// SqliteError otherwise. The caller finalizes it.
sqlite3_stmt* prepareOne(sqlite3* db, const std::string& sql);

}  // namespace platform::sqlite
