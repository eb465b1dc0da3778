/*
 * Builds the text and argument list of single-table SELECT, INSERT, UPDATE and DELETE statements;
 * nothing is run here. Table and column names are checked and double-quoted, values become ?
 * placeholders, and a where text is pasted in as it stands, so it must come from the program. Each
 * builder appends arguments in the order its placeholders appear, because they are bound by
 * position.
 */
#include "platform/sqlite/sql_statement.h"

#include <cctype>

#include "platform/sqlite/sqlite_error.h"

namespace platform::sqlite {

namespace {

constexpr int kMisuse = 21;

std::string quoted(const std::string& name) {
  requireIdentifier(name);
  return "\"" + name + "\"";
}

std::string upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> splitWords(const std::string& s) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : s) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!cur.empty()) words.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

// ORDER BY items are "column" or "column ASC|DESC"; anything else is refused
// rather than pasted into SQL.
std::string orderByClause(const std::string& orderBy) {
  std::string out;
  size_t start = 0;
  // The bound is inclusive so that a trailing comma is seen as an empty item and refused: for "a,"
  // start reaches 2, the size, and no words are found. A valid last item sets start to size + 1,
  // which ends the loop.
  while (start <= orderBy.size()) {
    size_t comma = orderBy.find(',', start);
    if (comma == std::string::npos) comma = orderBy.size();
    auto words = splitWords(orderBy.substr(start, comma - start));
    bool ok = !words.empty() && words.size() <= 2 && isValidIdentifier(words[0]);
    if (ok && words.size() == 2) {
      auto dir = upper(words[1]);
      ok = dir == "ASC" || dir == "DESC";
      words[1] = dir;
    }
    if (!ok) throw SqliteError(kMisuse, "invalid ORDER BY: " + orderBy);
    if (!out.empty()) out += ", ";
    out += "\"" + words[0] + "\"";
    if (words.size() == 2) out += " " + words[1];
    start = comma + 1;
  }
  return out;
}

const char* conflictClause(ConflictAlgorithm c) {
  switch (c) {
    case ConflictAlgorithm::Abort: return "";
    case ConflictAlgorithm::Replace: return " OR REPLACE";
    case ConflictAlgorithm::Ignore: return " OR IGNORE";
  }
  return "";
}

void requireObject(const Row& values) {
  if (!values.is_object() || values.empty()) throw SqliteError(kMisuse, "values must be a non-empty JSON object");
}

}  // namespace

bool isValidIdentifier(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned char c : name) {
    // The test against 127 also refuses bytes that isalnum accepts in some locales.
    if (!(std::isalnum(c) || c == '_') || c > 127) return false;
  }
  return true;
}

void requireIdentifier(const std::string& name) {
  if (!isValidIdentifier(name)) throw SqliteError(kMisuse, "invalid SQL identifier: " + name);
}

Statement buildQuery(const std::string& table, const QueryOptions& o) {
  Statement s;
  s.sql = o.distinct ? "SELECT DISTINCT " : "SELECT ";
  if (o.columns.empty()) {
    s.sql += "*";
  } else {
    for (size_t i = 0; i < o.columns.size(); ++i) s.sql += (i ? ", " : "") + quoted(o.columns[i]);
  }
  s.sql += " FROM " + quoted(table);
  // whereArgs are taken only together with where: values without placeholders would fail the count
  // check in bindAll.
  if (!o.where.empty()) {
    s.sql += " WHERE " + o.where;
    s.args = o.whereArgs;
  }
  if (!o.groupBy.empty()) {
    s.sql += " GROUP BY ";
    for (size_t i = 0; i < o.groupBy.size(); ++i) s.sql += (i ? ", " : "") + quoted(o.groupBy[i]);
  }
  if (!o.orderBy.empty()) s.sql += " ORDER BY " + orderByClause(o.orderBy);
  if (o.limit || o.offset) {
    s.sql += " LIMIT ?";
    // SQLite takes OFFSET only after LIMIT, and a negative limit means no limit: an offset of 20
    // alone gives LIMIT ? OFFSET ? with -1 and 20.
    s.args.push_back(o.limit.value_or(-1));
  }
  if (o.offset) {
    s.sql += " OFFSET ?";
    s.args.push_back(*o.offset);
  }
  return s;
}

Statement buildInsert(const std::string& table, const Row& values, ConflictAlgorithm conflict) {
  requireObject(values);
  Statement s;
  std::string cols, marks;
  // One pass fills columns, marks and arguments, so they stay aligned. The JSON object iterates in
  // key order, so name = "A", id = 7 gives ("id", "name") with 7 and "A", and rows with the same
  // keys give the same text, which the statement cache can reuse.
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (!cols.empty()) {
      cols += ", ";
      marks += ", ";
    }
    cols += quoted(it.key());
    marks += "?";
    s.args.push_back(it.value());
  }
  s.sql = std::string("INSERT") + conflictClause(conflict) + " INTO " + quoted(table) + " (" + cols + ") VALUES (" +
          marks + ")";
  return s;
}

Statement buildUpdate(const std::string& table, const Row& values, const std::string& where, const Args& whereArgs,
                      ConflictAlgorithm conflict) {
  requireObject(values);
  Statement s;
  std::string sets;
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (!sets.empty()) sets += ", ";
    sets += quoted(it.key()) + " = ?";
    s.args.push_back(it.value());
  }
  s.sql = std::string("UPDATE") + conflictClause(conflict) + " " + quoted(table) + " SET " + sets;
  if (!where.empty()) {
    s.sql += " WHERE " + where;
    // The SET values come first, as their placeholders do: with one column set and where "id = ?",
    // the new value is parameter 1 and the id parameter 2.
    s.args.insert(s.args.end(), whereArgs.begin(), whereArgs.end());
  }
  return s;
}

Statement buildDelete(const std::string& table, const std::string& where, const Args& whereArgs) {
  Statement s;
  s.sql = "DELETE FROM " + quoted(table);
  // Without a where text the statement deletes every row of the table.
  if (!where.empty()) {
    s.sql += " WHERE " + where;
    s.args = whereArgs;
  }
  return s;
}

}  // namespace platform::sqlite
