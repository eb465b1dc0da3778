/*
 * Builds a loss record for the shared base class to store against a collaboration, and maps its
 * item type, quantity and amount to and from the row, keeping a missing quantity or amount
 * distinct from zero.
 */
#include "features/collaboration/data/collaboration_loss_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaborationLossRecord> CollaborationLossLocalRepository::createLoss(
    std::int64_t collaborationServerId, std::string itemType, std::optional<std::string> notes,
    std::optional<double> quantity, std::optional<DecimalAmount> valueAmount) const {
  LocalCollaborationLossRecord record;
  record.itemType = std::move(itemType);
  record.notes = std::move(notes);
  record.quantity = quantity;
  record.valueAmount = valueAmount;
  auto creating = createForCollaboration(std::move(record), collaborationServerId);
  co_return co_await creating;
}

void CollaborationLossLocalRepository::writeOwnColumns(const LocalCollaborationLossRecord& record, Row& row) const {
  row["item_type"] = record.itemType;
  row["quantity"] = orNull(record.quantity);
  // The test must come first, because an absent amount cannot be dereferenced; it is stored as an
  // explicit null.
  row["value_amount"] = record.valueAmount ? record.valueAmount->toJson() : Value(nullptr);
}

// The amount is read twice: optionalReal only tells whether there is one, and requireAmount then
// makes the value the record keeps.
void CollaborationLossLocalRepository::readOwnColumns(const Row& row, LocalCollaborationLossRecord& record) const {
  record.itemType = requireText(row, "item_type");
  record.quantity = optionalReal(row, "quantity");
  // The amount kept in a REAL column reads back as its shortest decimal.
  if (optionalReal(row, "value_amount")) record.valueAmount = requireAmount(row, "value_amount");
}

}  // namespace hub::offline
