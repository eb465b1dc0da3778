#pragma once
// CollaborationLossLocalRepository: loss records the detail page could not
// send, in `collaboration_loss_records`, until the push.

#include <optional>
#include <string>

#include "features/collaboration/data/collab_record_local_repository.h"
#include "features/collaboration/data/local_collaboration_loss_record.h"

namespace hub::offline {

class CollaborationLossLocalRepository : public CollabRecordLocalRepository<LocalCollaborationLossRecord> {
 public:
  CollaborationLossLocalRepository() : CollabRecordLocalRepository("collaboration_loss_records") {}

  // A pending record of a collaboration the server knows; its record date is
  // its creation time.
  engine::Task<LocalCollaborationLossRecord> createLoss(std::int64_t collaborationServerId, std::string itemType,
                                                        std::optional<std::string> notes = {},
                                                        std::optional<double> quantity = {},
                                                        std::optional<DecimalAmount> valueAmount = {}) const;

 protected:
  void writeOwnColumns(const LocalCollaborationLossRecord& record, Row& row) const override;
  void readOwnColumns(const Row& row, LocalCollaborationLossRecord& record) const override;
};

}  // namespace hub::offline
