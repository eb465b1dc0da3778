/*
 * Builds new hatch records and maps them to rows and back. The record itself handles the columns
 * behind writeRecordColumns and readRecordColumns; the count, notes and record date are handled
 * here, so a column added to one mapping needs its counterpart in the other.
 */
#include "core/offline/collaboration_hatch_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaborationHatchRecord> CollaborationHatchLocalRepository::createHatch(
    std::int64_t chicksHatched, std::int64_t collaborationServerId, std::optional<std::string> notes) const {
  LocalCollaborationHatchRecord record;
  record.chicksHatched = chicksHatched;
  record.collaborationServerId = collaborationServerId;
  record.notes = std::move(notes);
  const auto now = DateTime::now();
  // One reading of the clock serves all three dates and is passed on to createLocalAt, so the
  // stored created_at equals record_date.
  record.recordDate = record.createdAt = record.updatedAt = now;
  auto creating = createLocalAt(std::move(record), toMillis(now));
  co_return co_await creating;
}

Row CollaborationHatchLocalRepository::toDbMap(const LocalCollaborationHatchRecord& record, const std::string& id,
                                               SyncStatus status) const {
  Row row = Row::object();
  record.writeRecordColumns(row, id, status);
  row["chicks_hatched"] = record.chicksHatched;
  row["notes"] = orNull(record.notes);
  row["record_date"] = toMillis(record.recordDate);
  return row;
}

LocalCollaborationHatchRecord CollaborationHatchLocalRepository::fromDbMap(const Row& row) const {
  LocalCollaborationHatchRecord record;
  record.readRecordColumns(row);
  record.chicksHatched = requireInt(row, "chicks_hatched");
  record.notes = optionalText(row, "notes");
  record.recordDate = optionalDateTime(row, "record_date");
  return record;
}

}  // namespace hub::offline
