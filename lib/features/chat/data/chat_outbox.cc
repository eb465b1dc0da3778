/*
 * Keeps texts in the local message repository until a sync sends them. Queueing and a successful
 * retry first store the row's new state and then schedule a sync, while reading and discarding
 * touch only the repository.
 */
#include "features/chat/data/chat_outbox.h"

#include "core/offline/sync_providers.h"

namespace hub::chat {

engine::Task<LocalMessage> ChatOutbox::queue(std::string content, std::string messageType, std::int64_t roomId,
                                             std::int64_t senderId) const {
  auto storing = repository_.createMessage(std::move(content), std::move(messageType), roomId, senderId);
  LocalMessage row = co_await storing;
  // Comes after the stored row, so the sync can find it; if storing throws, the coroutine ends at
  // the co_await and no sync is scheduled.
  saving_.scheduleSync();
  co_return row;
}

engine::Task<std::vector<LocalMessage>> ChatOutbox::rowsOf(std::int64_t roomId) const {
  return repository_.getMessagesForRoom(roomId);
}

engine::Task<bool> ChatOutbox::retry(std::string rowId) const {
  auto marking = repository_.retryRefused(std::move(rowId));
  const bool retried = co_await marking;
  if (retried) saving_.scheduleSync();
  co_return retried;
}

engine::Task<bool> ChatOutbox::discard(std::string rowId) const { return repository_.discardUnsent(std::move(rowId)); }

platform::Stream<std::set<std::string>> ChatOutbox::changedTables() const {
  // Without a sync service callers still get a stream, a default-constructed one.
  return sync_ ? sync_->changedTablesStream() : platform::Stream<std::set<std::string>>{};
}

std::shared_ptr<ChatOutbox> createChatOutbox(platform::Ref ref) {
  return std::make_shared<ChatOutbox>(offline::OfflineSaving::of(ref), ref.watch(offline::syncServiceProvider));
}

}  // namespace hub::chat
