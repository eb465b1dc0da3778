/*
 * Carries one SQLite statement from preparation through binding and stepping to its release.
 * Callers bind values, step until false while reading columns after each true, and reset before
 * running it again. The statement is either borrowed from a cache or owned outright. It may also
 * be null, for empty SQL or after a move, and most methods check for that.
 */
#include "platform/sqlite/prepared_statement.h"

#include <sqlite3.h>

#include "platform/sqlite/sqlite_error.h"
#include "platform/sqlite/statement_cache.h"

namespace platform::sqlite {

namespace {

// Reads the error from the connection, so it has to run before another SQLite call on that handle
// replaces it. `rc` stands in when there is no connection or it reports no error.
[[noreturn]] void fail(sqlite3* db, int rc, const std::string& context) {
  int code = db ? sqlite3_extended_errcode(db) : rc;
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  throw SqliteError(code ? code : rc, msg + (context.empty() ? "" : " (" + context + ")"));
}

}  // namespace

// cache_ also records where the statement came from, which decides how the destructor gives it up.
PreparedStatement::PreparedStatement(sqlite3* db, StatementCache* cache, const std::string& sql)
    : db_(db), cache_(cache), statement_(cache ? cache->acquire(db, sql) : prepareOne(db, sql)) {}

PreparedStatement::~PreparedStatement() {
  if (!statement_) return;
  if (cache_)
    cache_->release(statement_);
  else
    sqlite3_finalize(statement_);
}

// Clearing the source leaves one owner, so the statement is not released twice.
PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : db_(other.db_), cache_(other.cache_), statement_(other.statement_) {
  other.statement_ = nullptr;
}

// `index` counts from 1, as SQLite does.
void PreparedStatement::bind(int index, const Value& v) {
  if (!statement_) throw SqliteError(SQLITE_RANGE, "empty statement takes no arguments");
  int rc = SQLITE_OK;
  switch (v.type()) {
    case Value::value_t::null: rc = sqlite3_bind_null(statement_, index); break;
    case Value::value_t::boolean: rc = sqlite3_bind_int(statement_, index, v.get<bool>() ? 1 : 0); break;
    case Value::value_t::number_integer: rc = sqlite3_bind_int64(statement_, index, v.get<std::int64_t>()); break;
    case Value::value_t::number_unsigned: {
      auto u = v.get<std::uint64_t>();
      // SQLite integers are signed 64-bit: 9223372036854775807 is bound, one more throws instead
      // of wrapping to a negative number.
      if (u > std::uint64_t(INT64_MAX)) throw SqliteError(SQLITE_MISMATCH, "integer argument out of range");
      rc = sqlite3_bind_int64(statement_, index, std::int64_t(u));
      break;
    }
    case Value::value_t::number_float: rc = sqlite3_bind_double(statement_, index, v.get<double>()); break;
    case Value::value_t::string: {
      const auto& str = v.get_ref<const std::string&>();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Value need not live until the step.
      // The explicit length keeps embedded zero bytes.
      rc = sqlite3_bind_text64(statement_, index, str.data(), str.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case Value::value_t::binary: {
      const auto& bin = v.get_binary();
      rc = sqlite3_bind_blob64(statement_, index, bin.data(), bin.size(), SQLITE_TRANSIENT);
      break;
    }
    default:
      throw SqliteError(SQLITE_MISMATCH,
                        "argument " + std::to_string(index) + " is a JSON " + v.type_name() + "; store it as text");
  }
  if (rc != SQLITE_OK) fail(db_, rc, "bind");
}

void PreparedStatement::bindAll(const Args& args) {
  if (!statement_) {
    if (!args.empty()) throw SqliteError(SQLITE_RANGE, "empty statement takes no arguments");
    return;
  }
  // SQLite reads unbound parameters as NULL, so a short list would otherwise run with wrong values
  // unnoticed. The count is the highest parameter number: a lone ?3 expects three arguments.
  int expected = sqlite3_bind_parameter_count(statement_);
  if (expected != int(args.size())) {
    throw SqliteError(SQLITE_RANGE,
                      "statement takes " + std::to_string(expected) + " arguments, got " + std::to_string(args.size()));
  }
  for (int i = 0; i < int(args.size()); ++i) bind(i + 1, args[size_t(i)]);
}

// True means a row is ready for column(); false means the statement has finished or was empty.
bool PreparedStatement::step() {
  if (!statement_) return false;
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail(db_, rc, "step");
  return false;
}

// Rewinds the statement for another run; SQLite keeps the bound values until they are bound anew.
void PreparedStatement::reset() {
  // The step's own failure was thrown already; reset repeats its code.
  if (statement_) sqlite3_reset(statement_);
}

int PreparedStatement::columnCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

// Needs a real statement; a loop bounded by columnCount() never gets here with a null one.
const char* PreparedStatement::columnName(int index) const { return sqlite3_column_name(statement_, index); }

// Copies the value out, because SQLite's pointers last only until the next step or reset.
Value PreparedStatement::column(int i) const {
  switch (sqlite3_column_type(statement_, i)) {
    case SQLITE_INTEGER: return Value(static_cast<std::int64_t>(sqlite3_column_int64(statement_, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(statement_, i));
    case SQLITE_TEXT: {
      // The text is fetched before its length, since fetching may convert the encoding and change
      // the byte count.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, i));
      return Value(std::string(text, size_t(sqlite3_column_bytes(statement_, i))));
    }
    case SQLITE_BLOB: {
      // For an empty blob SQLite returns null with length 0, which gives an empty vector.
      const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, i));
      std::vector<std::uint8_t> bytes(data, data + sqlite3_column_bytes(statement_, i));
      return Value::binary(std::move(bytes));
    }
    default: return Value(nullptr);
  }
}

}  // namespace platform::sqlite
