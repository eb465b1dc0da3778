#pragma once
// MessageLocalRepository: chat messages that could not be sent, queued in
// `messages` for the push.

#include <string>
#include <vector>

#include "core/offline/base_local_repository.h"
#include "core/offline/local_message.h"

namespace hub::offline {

class MessageLocalRepository : public BaseLocalRepository<LocalMessage> {
 public:
  MessageLocalRepository() : BaseLocalRepository("messages") {}

  // A new pending message, delivery status "queued".
  engine::Task<LocalMessage> createMessage(std::string content, std::string messageType, std::string roomId,
                                           std::int64_t senderId) const;
  // The room's live local messages of every state, oldest first.
  engine::Task<std::vector<LocalMessage>> getMessagesForRoom(std::string roomId) const;

  Row toDbMap(const LocalMessage& message, const std::string& id, SyncStatus status) const override;
  LocalMessage fromDbMap(const Row& row) const override;
};

}  // namespace hub::offline
