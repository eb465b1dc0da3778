#pragma once
// PreparedStatement: one statement of a connection, bound and stepped in
// place. For work that runs the same text for many rows in a row (a merge
// asks the same lookup and the same insert for every record): values are
// bound one by one from where they are and columns read one by one, with no
// argument list or row of JSON per call. Comes from the connection's
// StatementCache when the executor has one (given back reset), else is
// compiled for the caller and finalized. Worker only; never kept beyond the
// executor's callback. Every method throws SqliteError.

#include <cstdint>
#include <string>

#include "platform/sqlite/sql_statement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

class StatementCache;

class PreparedStatement {
 public:
  PreparedStatement(sqlite3* db, StatementCache* cache, const std::string& sql);
  ~PreparedStatement();
  PreparedStatement(PreparedStatement&& other) noexcept;
  PreparedStatement& operator=(PreparedStatement&&) = delete;
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  // False for a text that holds no statement (it takes no values and
  // yields no rows).
  bool empty() const { return statement_ == nullptr; }

  // Binds a value as rawExecute binds its arguments, to the 1-based parameter.
  void bind(int index, const Value& value);
  // Binds every parameter; the count must match.
  void bindAll(const Args& args);
  // Steps once: true while there is a row to read.
  bool step();
  // Back to the start; bound values stay until bound again.
  void reset();

  // The current row's columns, 0-based, typed as Rows are.
  int columnCount() const;
  const char* columnName(int index) const;
  Value column(int index) const;

 private:
  sqlite3* db_;
  StatementCache* cache_;
  sqlite3_stmt* statement_;
};

}  // namespace platform::sqlite
