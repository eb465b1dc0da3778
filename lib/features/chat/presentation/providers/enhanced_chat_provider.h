#pragma once
// EnhancedChatNotifier: the one open conversation. It loads a room and its
// messages (older pages on request), sends (a text the server cannot be
// reached for waits on the device and goes with the next sync), edits,
// deletes and forwards messages, and keeps the room live over its realtime
// channel: the WebSocket, or the long poll while the socket cannot be had.
//
// It belongs to the signed-in session: signing out drops it, which closes
// the channel and forgets the conversation. What a room's loads and sends
// bring back is heard only while that room is the open one: each opening
// starts a new room life and ends the last (engine/async/life.h), so an
// answer for the previous room never resumes. The channel has a life of
// its own in the same way.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/chat/data/chat_events.h"
#include "features/chat/data/chat_message_model.h"
#include "features/chat/data/chat_state.h"
#include "platform/state/notifier_provider.h"
#include "platform/streams/subscription.h"

namespace hub::chat {

class ChatLongPollService;
class ChatService;
class ChatWebSocketService;

// How an operation ended, for the pages.
struct ChatOutcome {
  enum class Kind {
    done,     // the server took it
    queued,   // it waits on this device for the sync
    failed,   // `failure` says why
    skipped,  // nothing to do (no room, nobody signed in, another room open by now)
  };
  Kind kind = Kind::skipped;
  std::optional<std::string> failure;
  bool operator==(const ChatOutcome&) const = default;
};

class EnhancedChatNotifier : public platform::Notifier<ChatState> {
 public:
  EnhancedChatNotifier();
  ~EnhancedChatNotifier() override;
  ChatState build() override;

  // Opens a room: the state is emptied (no room, no messages, no typing, not
  // sending) and the room asked for.
  engine::Task<ChatOutcome> loadChatRoom(std::int64_t roomId);
  // The newest page of the room, merged with what arrived meanwhile and with
  // the messages waiting on this device.
  engine::Task<ChatOutcome> loadMessages(std::int64_t roomId);
  // The next older page while the server says there is one.
  engine::Task<ChatOutcome> loadOlderMessages();
  // A message to the open room from the signed-in user.
  engine::Task<ChatOutcome> sendMessage(std::string content, std::optional<std::int64_t> replyToMessageId,
                                        std::optional<std::string> fileUrl = std::nullopt,
                                        std::string messageType = "text");
  // The uploaded file's address, or none (the failure is in the state).
  engine::Task<std::optional<std::string>> uploadChatMedia(std::string filePath, std::string fileName);
  engine::Task<ChatOutcome> forwardMessageToUser(ChatMessageModel message, std::int64_t targetUserId);
  engine::Task<ChatOutcome> editMessage(std::int64_t messageId, std::string content);
  engine::Task<ChatOutcome> deleteMessage(std::int64_t messageId);
  // True when the server deleted the conversation (200 or 204).
  engine::Task<bool> deleteChatRoom(std::int64_t roomId);
  // A message the server refused goes again with a sync scheduled now.
  engine::Task<ChatOutcome> retryQueued(ChatMessageModel message);
  // A message waiting on this device is dropped.
  engine::Task<ChatOutcome> discardQueued(ChatMessageModel message);
  // The room screen's watchdog: a load still without a room ends in an error.
  void setTimedOut();

  // Opens the room's realtime channel (`base` is the server's WebSocket
  // address). Nothing opens without a stored token and a signed-in user.
  void initWebSocket(std::int64_t roomId, std::int64_t userId, std::string base);
  void setTyping(bool isTyping);
  // Releases the channel; the state stays.
  void dispose();

  // Which channel is open, for the screen's diagnostics and the tests.
  bool socketConnected() const;
  bool polling() const;

 private:
  // One opened room: its loads and sends are bound to it.
  struct RoomLife : engine::LifeOwner {};
  // One opened channel: its socket or poll, and the callbacks bound to it.
  struct Channel : engine::LifeOwner {
    std::int64_t roomId = 0;
    std::int64_t userId = 0;
    std::unique_ptr<ChatWebSocketService> socket;
    std::unique_ptr<ChatLongPollService> poll;
    ~Channel();
  };

  static engine::Task<ChatOutcome> loadRoomIn(RoomLife& life, EnhancedChatNotifier& self, std::int64_t roomId);
  static engine::Task<ChatOutcome> loadMessagesIn(RoomLife& life, EnhancedChatNotifier& self, std::int64_t roomId);
  static engine::Task<ChatOutcome> loadOlderIn(RoomLife& life, EnhancedChatNotifier& self, std::int64_t roomId,
                                               int page);
  static engine::Task<ChatOutcome> sendIn(RoomLife& life, EnhancedChatNotifier& self, std::string content,
                                          std::optional<std::int64_t> replyTo, std::optional<std::string> fileUrl,
                                          std::string messageType, std::int64_t senderId);
  static engine::Task<ChatOutcome> queueIn(RoomLife& life, EnhancedChatNotifier& self, std::string content,
                                           std::string messageType, std::int64_t roomId, std::int64_t senderId);
  static engine::Task<void> refreshDeviceRowsIn(RoomLife& life, EnhancedChatNotifier& self);
  static engine::Task<std::optional<std::string>> uploadIn(RoomLife& life, EnhancedChatNotifier& self,
                                                           std::string filePath, std::string fileName);
  static engine::Task<ChatOutcome> forwardIn(RoomLife& life, EnhancedChatNotifier& self, ChatMessageModel message,
                                             std::int64_t targetUserId);
  // An edit or a delete: the message the server answers with replaces ours.
  static engine::Task<ChatOutcome> changeIn(RoomLife& life, EnhancedChatNotifier& self,
                                            engine::Task<std::optional<ChatMessageModel>> request);
  static engine::Task<void> openChannelIn(Channel& channel, EnhancedChatNotifier& self, std::string base);
  static engine::Task<void> catchUpIn(Channel& channel, EnhancedChatNotifier& self);

  engine::Task<MessageList> withDeviceRows(std::int64_t roomId, MessageList list);
  void startPolling(Channel& channel);
  void handleEvent(const Channel& channel, const ChatEvent& event);
  void watchSyncedRows();
  std::optional<std::int64_t> signedInUserId() const;
  void upsert(ChatMessageModel message);
  void fail(std::exception_ptr failure);

  std::shared_ptr<ChatService> service() const;

  std::unique_ptr<RoomLife> room_ = std::make_unique<RoomLife>();
  std::unique_ptr<Channel> channel_;
  int loadedPages_ = 0;
  bool loadingOlder_ = false;
  platform::Subscription syncedRows_;
};

inline const auto enhancedChatProvider = platform::NotifierProvider<EnhancedChatNotifier>(
    [] { return std::make_unique<EnhancedChatNotifier>(); }, "enhancedChatProvider");

}  // namespace hub::chat
