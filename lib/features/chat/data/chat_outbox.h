#pragma once
// ChatOutbox: the texts that wait on this device for the sync (the
// `messages` rows), for the room service. A text goes there only when the
// server cannot be reached; the sync sends it once and settles its row.
// Callers keep the outbox (its shared pointer) while its tasks run.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/offline/offline_saving.h"
#include "engine/async/task.h"
#include "features/chat/data/local_message.h"
#include "features/chat/data/message_local_repository.h"
#include "platform/state/provider.h"
#include "platform/streams/stream.h"

namespace hub::offline {
class SyncService;
}

namespace hub::chat {

class ChatOutbox {
 public:
  ChatOutbox(offline::OfflineSaving saving, std::shared_ptr<offline::SyncService> sync)
      : saving_(std::move(saving)), sync_(std::move(sync)) {}

  // Whether a send goes to the server now.
  engine::Task<bool> online() const { return saving_.online(); }
  // Stores the text as a pending row and schedules a sync. Fails without a
  // local database.
  engine::Task<LocalMessage> queue(std::string content, std::string messageType, std::int64_t roomId,
                                   std::int64_t senderId) const;
  // The room's rows, oldest first (of every state; empty without a database).
  engine::Task<std::vector<LocalMessage>> rowsOf(std::int64_t roomId) const;
  // A refused row goes again, with a sync scheduled; false when it was not refused.
  engine::Task<bool> retry(std::string rowId) const;
  // A row not yet on its way is dropped; false otherwise.
  engine::Task<bool> discard(std::string rowId) const;
  // The tables each sync pass changed ("messages" among them when a row settled).
  platform::Stream<std::set<std::string>> changedTables() const;

 private:
  offline::OfflineSaving saving_;
  std::shared_ptr<offline::SyncService> sync_;
  MessageLocalRepository repository_;
};

std::shared_ptr<ChatOutbox> createChatOutbox(platform::Ref ref);

inline const auto chatOutboxProvider =
    platform::Provider<std::shared_ptr<ChatOutbox>>(createChatOutbox, "chatOutboxProvider");

}  // namespace hub::chat
