#pragma once
// The signed-in user's conversations, as the conversation list shows them.
// A normal load shows the loading view; a silent one keeps the list on
// screen until the answer. The first load that finds no conversations asks
// once more after 400 ms (the back end may still be creating the first
// room). Only the load started last is heard.

#include <memory>
#include <vector>

#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/chat/data/chat_room_summary.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier_provider.h"

namespace hub::chat {

inline constexpr std::chrono::milliseconds kEmptyFirstLoadRetry{400};

using ChatRooms = platform::AsyncValue<std::vector<ChatRoomSummary>>;

class ChatRoomsNotifier : public platform::Notifier<ChatRooms> {
 public:
  ChatRooms build() override { return ChatRooms::loading(); }
  engine::Task<void> load(bool silent = false);
  bool loadedOnce() const { return loadedOnce_; }

 private:
  struct LoadLife : engine::LifeOwner {};
  static engine::Task<void> loadIn(LoadLife& life, ChatRoomsNotifier& self, bool silent);

  std::unique_ptr<LoadLife> load_;
  bool loadedOnce_ = false;
};

inline const auto chatRoomsProvider = platform::NotifierProvider<ChatRoomsNotifier>::autoDispose(
    [] { return std::make_unique<ChatRoomsNotifier>(); }, "chatRoomsProvider");

}  // namespace hub::chat
