#pragma once
// SqliteError: a failure reported by SQLite (its result code and message), or
// a misuse of this layer (code SQLITE_MISUSE = 21: a bad identifier, a value
// that cannot be bound, a closed database).

#include <stdexcept>
#include <string>

namespace platform::sqlite {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, std::string message) : std::runtime_error(std::move(message)), code_(code) {}
  // The extended result code (e.g. 2067 for SQLITE_CONSTRAINT_UNIQUE).
  int code() const { return code_; }
  // The primary result code (e.g. 19 for SQLITE_CONSTRAINT).
  int primaryCode() const { return code_ & 0xff; }

 private:
  int code_;
};

}  // namespace platform::sqlite
