#pragma once
// Values, rows and the statements the helper builders make. A value is a JSON
// value: null, boolean (bound as 1/0), integer, real, text, or binary (BLOB).
// A row is a JSON object of column name to value; INTEGER columns come back as
// integers, REAL as reals, TEXT as strings, NULL as null and BLOB as binary.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::sqlite {

using Value = nlohmann::json;
using Row = nlohmann::json;
using Rows = std::vector<Row>;
using Args = std::vector<Value>;

enum class ConflictAlgorithm { Abort, Replace, Ignore };

struct Statement {
  std::string sql;
  Args args;
};

struct QueryOptions {
  std::vector<std::string> columns;  // empty: every column
  bool distinct = false;
  std::string where;  // SQL with ? placeholders, written by the program
  Args whereArgs;
  std::vector<std::string> groupBy;
  std::string orderBy;  // "col [ASC|DESC], ..." only
  std::optional<std::int64_t> limit;
  std::optional<std::int64_t> offset;
};

struct ExecResult {
  std::int64_t changes = 0;
  std::int64_t lastInsertRowId = 0;
};

// Table and column names: letters, digits and "_", not starting with a digit.
bool isValidIdentifier(const std::string& name);
// Throws SqliteError (SQLITE_MISUSE) for an invalid identifier or ORDER BY.
void requireIdentifier(const std::string& name);

Statement buildQuery(const std::string& table, const QueryOptions& options);
Statement buildInsert(const std::string& table, const Row& values, ConflictAlgorithm conflict);
Statement buildUpdate(const std::string& table, const Row& values, const std::string& where, const Args& whereArgs,
                      ConflictAlgorithm conflict);
Statement buildDelete(const std::string& table, const std::string& where, const Args& whereArgs);

}  // namespace platform::sqlite
