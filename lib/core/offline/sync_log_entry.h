#pragma once
// One recorded sync failure of the sync_logs table, as the sync history shows it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/sqlite/sql_statement.h"

namespace hub::offline {

struct SyncLogEntry {
  // Texts as stored: a text column as it is, a missing or null one "", any
  // other value written out.
  std::string entityType, action, status, errorMessage;
  std::optional<std::int64_t> createdAtMillis;  // none unless an integer

  static SyncLogEntry fromRow(const platform::sqlite::Row& row);
  bool isError() const { return status == "error"; }
};

}  // namespace hub::offline
