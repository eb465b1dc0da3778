#pragma once
// CollaborationHatchLocalRepository: hatch records the detail page could not
// send, in `collaboration_hatch_records`, until the push.

#include <optional>
#include <string>

#include "core/offline/base_local_repository.h"
#include "core/offline/local_collaboration_hatch_record.h"

namespace hub::offline {

class CollaborationHatchLocalRepository : public BaseLocalRepository<LocalCollaborationHatchRecord> {
 public:
  CollaborationHatchLocalRepository() : BaseLocalRepository("collaboration_hatch_records") {}

  // A pending record of a collaboration the server knows; its record date is
  // its creation time.
  engine::Task<LocalCollaborationHatchRecord> createHatch(std::int64_t chicksHatched,
                                                          std::int64_t collaborationServerId,
                                                          std::optional<std::string> notes = {}) const;

  Row toDbMap(const LocalCollaborationHatchRecord& record, const std::string& id, SyncStatus status) const override;
  LocalCollaborationHatchRecord fromDbMap(const Row& row) const override;
};

}  // namespace hub::offline
