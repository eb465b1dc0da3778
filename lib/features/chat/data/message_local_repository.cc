/*
 * Stores outgoing messages in the local table and lets failed ones be retried or dropped.
 * createMessage fills a message and leaves the insert to createLocal, while toDbMap and fromDbMap
 * turn messages into rows and back. The other methods first check that a database is ready, then
 * build a condition with its arguments and pass both through LocalOwner::restrict before running
 * it. The two that change rows report success by the number of rows touched.
 */
#include "features/chat/data/message_local_repository.h"

namespace hub::chat {

using offline::LocalDatabase;
using offline::LocalOwner;
using offline::SyncStatus;

engine::Task<LocalMessage> MessageLocalRepository::createMessage(std::string content, std::string messageType,
                                                                 std::int64_t roomId, std::int64_t senderId) const {
  LocalMessage message;
  message.content = std::move(content);
  message.messageType = std::move(messageType);
  message.roomId = std::to_string(roomId);
  message.senderId = senderId;
  // One reading of the clock fills both times, so a new message starts with them equal.
  message.createdAt = message.updatedAt = platform::DateTime::now();
  auto creating = createLocal(std::move(message));
  co_return co_await creating;
}

engine::Task<std::vector<LocalMessage>> MessageLocalRepository::getMessagesForRoom(std::int64_t roomId) const {
  std::vector<LocalMessage> messages;
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return messages;
  std::string where = "room_id = ? AND deleted_at IS NULL";
  platform::sqlite::Args args{std::to_string(roomId)};
  LocalOwner::restrict(where, args);
  auto reading = db->query(tableName(), {.where = where, .whereArgs = args, .orderBy = "created_at ASC"});
  auto rows = co_await reading;
  for (const auto& row : rows) messages.push_back(fromDbMap(row));
  co_return messages;
}

engine::Task<bool> MessageLocalRepository::retryRefused(std::string rowId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return false;
  // The state is tested inside the UPDATE, so a row that is no longer refused is left alone and
  // counts as 0 rows. Setting "pending" puts the row back among the statuses the push picks up.
  std::string where = "id = ? AND sync_status = 'error' AND deleted_at IS NULL";
  platform::sqlite::Args args{rowId};
  LocalOwner::restrict(where, args);
  auto updating =
      db->update(tableName(), {{"sync_status", "pending"}, {"updated_at", offline::nowMillis()}}, where, args);
  co_return co_await updating > 0;
}

engine::Task<bool> MessageLocalRepository::discardUnsent(std::string rowId) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return false;
  // A row being sent ("syncing") or delivered stays: its message may be on the server.
  std::string where = "id = ? AND sync_status IN ('pending', 'error') AND server_id IS NULL";
  platform::sqlite::Args args{rowId};
  LocalOwner::restrict(where, args);
  // The row is removed outright, not marked in deleted_at.
  auto deleting = db->del(tableName(), where, args);
  co_return co_await deleting > 0;
}

platform::sqlite::Row MessageLocalRepository::toDbMap(const LocalMessage& message, const std::string& id,
                                                      SyncStatus status) const {
  platform::sqlite::Row row = message.toJson();
  // Set after toJson, so that the id and status given by the caller win over the message's own.
  row["id"] = id;
  row["sync_status"] = offline::syncStatusText(status);
  return row;
}

LocalMessage MessageLocalRepository::fromDbMap(const platform::sqlite::Row& row) const {
  LocalMessage message;
  message.readSyncColumns(row);
  message.roomId = offline::requireText(row, "room_id");
  message.content = offline::requireText(row, "content");
  // An empty column and an empty text both read as the defaults.
  message.messageType = offline::textOr(row, "message_type", "text");
  message.deliveryStatus = offline::textOr(row, "delivery_status", "queued");
  message.senderId = offline::requireInt(row, "sender_id");
  return message;
}

}  // namespace hub::chat
