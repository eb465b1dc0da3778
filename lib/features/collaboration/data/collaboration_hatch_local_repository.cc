/*
 * Builds a hatch record for the shared base class to store against a collaboration, and maps the
 * record's own chicks_hatched column in both directions, so the two overrides must keep using the
 * same column name.
 */
#include "features/collaboration/data/collaboration_hatch_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaborationHatchRecord> CollaborationHatchLocalRepository::createHatch(
    std::int64_t chicksHatched, std::int64_t collaborationServerId, std::optional<std::string> notes) const {
  LocalCollaborationHatchRecord record;
  record.chicksHatched = chicksHatched;
  record.notes = std::move(notes);
  auto creating = createForCollaboration(std::move(record), collaborationServerId);
  co_return co_await creating;
}

void CollaborationHatchLocalRepository::writeOwnColumns(const LocalCollaborationHatchRecord& record, Row& row) const {
  row["chicks_hatched"] = record.chicksHatched;
}

void CollaborationHatchLocalRepository::readOwnColumns(const Row& row, LocalCollaborationHatchRecord& record) const {
  record.chicksHatched = requireInt(row, "chicks_hatched");
}

}  // namespace hub::offline
