/*
 * Queues outgoing chat messages and reads them back by room. createMessage fills a LocalMessage
 * and hands it to the base's createLocal; toDbMap and fromDbMap convert between the model and its
 * row. Room reads are limited to the current owner's rows.
 */
#include "core/offline/message_local_repository.h"

namespace hub::offline {

engine::Task<LocalMessage> MessageLocalRepository::createMessage(std::string content, std::string messageType,
                                                                 std::string roomId, std::int64_t senderId) const {
  LocalMessage message;
  message.content = std::move(content);
  message.messageType = std::move(messageType);
  message.roomId = std::move(roomId);
  message.senderId = senderId;
  // One clock reading serves both times, so a new message starts with them equal.
  message.createdAt = message.updatedAt = DateTime::now();
  auto creating = createLocal(std::move(message));
  co_return co_await creating;
}

engine::Task<std::vector<LocalMessage>> MessageLocalRepository::getMessagesForRoom(std::string roomId) const {
  std::vector<LocalMessage> messages;
  auto db = LocalDatabase::databaseIfReady();
  // Without an open database the room reads as empty, not as an error.
  if (!db) co_return messages;
  std::string where = "room_id = ? AND deleted_at IS NULL";
  platform::sqlite::Args args{roomId};
  // The room id must already be in args, because the owner's id is appended after it. For user 7
  // the text becomes "(room_id = ? AND deleted_at IS NULL) AND owner_user_id = ?".
  LocalOwner::restrict(where, args);
  auto reading = db->query(tableName(), {.where = where, .whereArgs = args, .orderBy = "created_at ASC"});
  auto rows = co_await reading;
  for (const auto& row : rows) messages.push_back(fromDbMap(row));
  co_return messages;
}

Row MessageLocalRepository::toDbMap(const LocalMessage& message, const std::string& id, SyncStatus status) const {
  Row row = message.toJson();
  // The caller's id and status replace the ones toJson wrote from the message.
  row["id"] = id;
  row["sync_status"] = syncStatusText(status);
  return row;
}

LocalMessage MessageLocalRepository::fromDbMap(const Row& row) const {
  LocalMessage message;
  message.readSyncColumns(row);
  message.roomId = requireText(row, "room_id");
  message.content = requireText(row, "content");
  // An empty column and an empty text both read as the defaults.
  message.messageType = textOr(row, "message_type", "text");
  message.deliveryStatus = textOr(row, "delivery_status", "queued");
  message.senderId = requireInt(row, "sender_id");
  return message;
}

}  // namespace hub::offline
