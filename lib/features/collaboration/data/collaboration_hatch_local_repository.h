#pragma once
// CollaborationHatchLocalRepository: hatch records the detail page could not
// send, in `collaboration_hatch_records`, until the push.

#include <optional>
#include <string>

#include "features/collaboration/data/collab_record_local_repository.h"
#include "features/collaboration/data/local_collaboration_hatch_record.h"

namespace hub::offline {

class CollaborationHatchLocalRepository : public CollabRecordLocalRepository<LocalCollaborationHatchRecord> {
 public:
  CollaborationHatchLocalRepository() : CollabRecordLocalRepository("collaboration_hatch_records") {}

  // A pending record of a collaboration the server knows; its record date is
  // its creation time.
  engine::Task<LocalCollaborationHatchRecord> createHatch(std::int64_t chicksHatched,
                                                          std::int64_t collaborationServerId,
                                                          std::optional<std::string> notes = {}) const;

 protected:
  void writeOwnColumns(const LocalCollaborationHatchRecord& record, Row& row) const override;
  void readOwnColumns(const Row& row, LocalCollaborationHatchRecord& record) const override;
};

}  // namespace hub::offline
