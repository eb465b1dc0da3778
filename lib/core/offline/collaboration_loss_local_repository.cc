#include "core/offline/collaboration_loss_local_repository.h"

namespace hub::offline {

engine::Task<LocalCollaborationLossRecord> CollaborationLossLocalRepository::createLoss(
    std::int64_t collaborationServerId, std::string itemType, std::optional<std::string> notes,
    std::optional<double> quantity, std::optional<double> valueAmount) const {
  LocalCollaborationLossRecord record;
  record.collaborationServerId = collaborationServerId;
  record.itemType = std::move(itemType);
  record.notes = std::move(notes);
  record.quantity = quantity;
  record.valueAmount = valueAmount;
  const auto now = DateTime::now();
  record.recordDate = record.createdAt = record.updatedAt = now;
  auto creating = createLocalAt(std::move(record), toMillis(now));
  co_return co_await creating;
}

Row CollaborationLossLocalRepository::toDbMap(const LocalCollaborationLossRecord& record, const std::string& id,
                                              SyncStatus status) const {
  Row row = Row::object();
  record.writeRecordColumns(row, id, status);
  row["item_type"] = record.itemType;
  row["quantity"] = orNull(record.quantity);
  row["value_amount"] = orNull(record.valueAmount);
  row["notes"] = orNull(record.notes);
  row["record_date"] = toMillis(record.recordDate);
  return row;
}

LocalCollaborationLossRecord CollaborationLossLocalRepository::fromDbMap(const Row& row) const {
  LocalCollaborationLossRecord record;
  record.readRecordColumns(row);
  record.itemType = requireText(row, "item_type");
  record.quantity = optionalReal(row, "quantity");
  record.valueAmount = optionalReal(row, "value_amount");
  record.notes = optionalText(row, "notes");
  record.recordDate = optionalDateTime(row, "record_date");
  return record;
}

}  // namespace hub::offline
