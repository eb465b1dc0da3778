#pragma once
// DailyFarmLogOutboxRepository: daily farm logs saved while the back end was
// out of reach, waiting in `daily_farm_log_outbox` for the push. Every change
// is written to the file before the call completes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/daily_logs/data/daily_farm_log_outbox_draft.h"
#include "features/daily_logs/data/daily_farm_log_outbox_entry.h"

namespace hub::offline {

class DailyFarmLogOutboxRepository {
 public:
  // A new pending row. Throws LocalDatabaseUnavailable without a database.
  engine::Task<DailyFarmLogOutboxEntry> create(std::int64_t farmServerId, std::optional<std::int64_t> groupId,
                                               platform::DateTime logDate, nlohmann::json payload) const;
  // Several new pending rows in one transaction: all of them or, when one
  // cannot be written, none. Throws LocalDatabaseUnavailable without a database.
  engine::Task<std::vector<DailyFarmLogOutboxEntry>> createMany(std::vector<DailyFarmLogOutboxDraft> drafts) const;
  // Rewrites the row of `localId` in one statement (the local version goes
  // up): it becomes "pending" without a server id and "modified" with one,
  // except that a row being uploaded stays "syncing" and a conflict stays a
  // conflict; without such a row, creates a new one under a new id. Without
  // `serverId` the row keeps the one it holds when the edit is written.
  engine::Task<DailyFarmLogOutboxEntry> update(std::int64_t farmServerId, std::optional<std::int64_t> groupId,
                                               std::string localId, platform::DateTime logDate, nlohmann::json payload,
                                               std::optional<std::int64_t> serverId = {}) const;
  // Deleted rows included.
  engine::Task<std::optional<DailyFarmLogOutboxEntry>> getByLocalId(std::string localId) const;
  // Live rows only.
  engine::Task<std::optional<DailyFarmLogOutboxEntry>> getByServerId(std::int64_t serverId) const;
  // The live row of the farm's day and group (none: the whole farm) whose
  // changes have not reached the server yet (pending, modified or error), the
  // latest changed first: a day saved offline before it had a server id is
  // found again by its date, so a second save rewrites it instead of queueing
  // a duplicate.
  engine::Task<std::optional<DailyFarmLogOutboxEntry>> getUnsentForDay(std::int64_t farmServerId,
                                                                       platform::DateTime logDate,
                                                                       std::optional<std::int64_t> groupId = {}) const;
  // The live row of this log that a push is uploading now ("syncing"): the
  // row of `localId`, else of `serverId`, else, when neither is given, of the
  // farm's day and group (none: the whole farm).
  engine::Task<std::optional<DailyFarmLogOutboxEntry>> getUploading(std::optional<std::string> localId,
                                                                    std::optional<std::int64_t> serverId,
                                                                    std::int64_t farmServerId,
                                                                    platform::DateTime logDate,
                                                                    std::optional<std::int64_t> groupId) const;
  // Pending and modified live rows, the longest-waiting first, all columns.
  engine::Task<std::vector<nlohmann::json>> pendingRows() const;
  // The upload succeeded: the row holds the server's record from now on.
  engine::Task<void> markSynced(std::string localId, std::int64_t serverId, nlohmann::json serverRecord) const;
  // The upload failed: only the state changes.
  engine::Task<void> markError(std::string localId) const;
};

// The shared instance.
const DailyFarmLogOutboxRepository& dailyFarmLogOutboxRepository();

}  // namespace hub::offline
