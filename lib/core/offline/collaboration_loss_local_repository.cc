/*
 * Builds loss records and maps the item type, quantity and value amount to a row and back; the two
 * mappings must stay in step column by column.
 */
#include "core/offline/collaboration_loss_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaborationLossRecord> CollaborationLossLocalRepository::createLoss(
    std::int64_t collaborationServerId, std::string itemType, std::optional<std::string> notes,
    std::optional<double> quantity, std::optional<double> valueAmount) const {
  LocalCollaborationLossRecord record;
  record.itemType = std::move(itemType);
  record.notes = std::move(notes);
  record.quantity = quantity;
  record.valueAmount = valueAmount;
  // The collaboration's server id is not set on the record here but handed to
  // createForCollaboration along with it.
  auto creating = createForCollaboration(std::move(record), collaborationServerId);
  co_return co_await creating;
}

void CollaborationLossLocalRepository::writeOwnColumns(const LocalCollaborationLossRecord& record, Row& row) const {
  row["item_type"] = record.itemType;
  // Quantity and value amount are optional, and passing them through orNull keeps a recorded 0
  // distinct from a value that was not given.
  row["quantity"] = orNull(record.quantity);
  row["value_amount"] = orNull(record.valueAmount);
}

void CollaborationLossLocalRepository::readOwnColumns(const Row& row, LocalCollaborationLossRecord& record) const {
  record.itemType = requireText(row, "item_type");
  record.quantity = optionalReal(row, "quantity");
  record.valueAmount = optionalReal(row, "value_amount");
}

}  // namespace hub::offline
