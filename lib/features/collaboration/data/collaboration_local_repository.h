#pragma once
// CollaborationLocalRepository: collaborations saved on the device first
// (`collaborations`), uploaded by the push.

#include <string>

#include "core/offline/base_local_repository.h"
#include "features/collaboration/data/local_collaboration.h"

namespace hub::offline {

class CollaborationLocalRepository : public BaseLocalRepository<LocalCollaboration> {
 public:
  CollaborationLocalRepository() : BaseLocalRepository("collaborations") {}

  // A new pending collaboration: active, proportional distribution.
  engine::Task<LocalCollaboration> createCollaboration(std::string currency, std::string name,
                                                       std::string purpose) const;

  Row toDbMap(const LocalCollaboration& collaboration, const std::string& id, SyncStatus status) const override;
  LocalCollaboration fromDbMap(const Row& row) const override;
};

}  // namespace hub::offline
