#pragma once
// CollaborationLossLocalRepository: loss records the detail page could not
// send, in `collaboration_loss_records`, until the push.

#include <optional>
#include <string>

#include "core/offline/base_local_repository.h"
#include "core/offline/local_collaboration_loss_record.h"

namespace hub::offline {

class CollaborationLossLocalRepository : public BaseLocalRepository<LocalCollaborationLossRecord> {
 public:
  CollaborationLossLocalRepository() : BaseLocalRepository("collaboration_loss_records") {}

  // A pending record of a collaboration the server knows; its record date is
  // its creation time.
  engine::Task<LocalCollaborationLossRecord> createLoss(std::int64_t collaborationServerId, std::string itemType,
                                                        std::optional<std::string> notes = {},
                                                        std::optional<double> quantity = {},
                                                        std::optional<double> valueAmount = {}) const;

  Row toDbMap(const LocalCollaborationLossRecord& record, const std::string& id, SyncStatus status) const override;
  LocalCollaborationLossRecord fromDbMap(const Row& row) const override;
};

}  // namespace hub::offline
