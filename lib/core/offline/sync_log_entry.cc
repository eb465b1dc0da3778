/*
 * Turns a row of the log table into an entry, replacing absent or unsuitable values with defaults.
 */
#include "core/offline/sync_log_entry.h"

namespace hub::offline {

namespace {

std::string textOf(const platform::sqlite::Row& row, const char* column) {
  const auto it = row.find(column);
  if (it == row.end() || it->is_null()) return "";
  // Text is returned without JSON quotes; a number such as 42 becomes "42".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

SyncLogEntry SyncLogEntry::fromRow(const platform::sqlite::Row& row) {
  SyncLogEntry e{.entityType = textOf(row, "entity_type"),
                 .action = textOf(row, "action"),
                 .status = textOf(row, "status"),
                 .errorMessage = textOf(row, "error_message")};
  // Otherwise the time stays unset, distinct from a stored 0.
  if (const auto it = row.find("created_at"); it != row.end() && it->is_number_integer())
    e.createdAtMillis = it->get<std::int64_t>();
  return e;
}

}  // namespace hub::offline
