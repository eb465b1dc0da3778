#pragma once
// MessageLocalRepository: chat messages that could not be sent, queued in
// `messages` for the push.

#include <cstdint>
#include <string>
#include <vector>

#include "core/offline/base_local_repository.h"
#include "features/chat/data/local_message.h"

namespace hub::chat {

class MessageLocalRepository : public offline::BaseLocalRepository<LocalMessage> {
 public:
  MessageLocalRepository() : BaseLocalRepository("messages") {}

  // A new pending message, delivery status "queued".
  engine::Task<LocalMessage> createMessage(std::string content, std::string messageType, std::int64_t roomId,
                                           std::int64_t senderId) const;
  // The room's live local messages of every state, oldest first; empty
  // without a database.
  engine::Task<std::vector<LocalMessage>> getMessagesForRoom(std::int64_t roomId) const;
  // A refused row goes again with the next push. False when the row is gone
  // or was not refused.
  engine::Task<bool> retryRefused(std::string rowId) const;
  // A row that has not reached the server is dropped. False when the row is
  // gone, or is on its way or delivered.
  engine::Task<bool> discardUnsent(std::string rowId) const;

  platform::sqlite::Row toDbMap(const LocalMessage& message, const std::string& id,
                                offline::SyncStatus status) const override;
  LocalMessage fromDbMap(const platform::sqlite::Row& row) const override;
};

}  // namespace hub::chat
