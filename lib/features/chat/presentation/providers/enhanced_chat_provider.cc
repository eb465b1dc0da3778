#include "features/chat/presentation/providers/enhanced_chat_provider.h"

#include <glib.h>

#include <algorithm>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "features/chat/data/chat_events.h"
#include "features/chat/data/chat_failure.h"
#include "features/chat/data/chat_long_poll_service.h"
#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_outbox.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/data/chat_socket_address.h"
#include "features/chat/data/chat_web_socket_service.h"
#include "platform/json/json_values.h"

namespace hub::chat {

using nlohmann::json;
using Kind = ChatOutcome::Kind;

namespace {

const ChatOutcome kSkipped{Kind::skipped, std::nullopt};
const ChatOutcome kDone{Kind::done, std::nullopt};
const ChatOutcome kQueued{Kind::queued, std::nullopt};

ChatOutcome failedWith(std::string text) { return {Kind::failed, std::move(text)}; }

bool isSuccess(const ApiResponse& answer) { return answer.statusCode >= 200 && answer.statusCode < 300; }

// The messages of a page answer; elements that are no objects are skipped.
MessageList pageMessages(const json& answer) {
  MessageList messages;
  const json& items = platform::arrayAt(answer, "items");
  messages.reserve(items.size());
  for (const auto& item : items)
    if (item.is_object()) messages.push_back(ChatMessageModel::fromJson(item));
  return messages;
}

// Whether the server holds a page after `page`: its "total" says so, or,
// without one, a full page came.
bool morePagesAfter(const json& answer, int page, std::size_t count) {
  if (auto total = platform::intAt(answer, "total")) return std::int64_t(page) * kMessagePageSize < *total;
  return count >= std::size_t(kMessagePageSize);
}

// Runs `task`, keeping its failure; a cancellation goes on.
template <typename T>
engine::Task<std::exception_ptr> attempt(engine::Task<T> task, T& out) {
  std::exception_ptr failure;
  try {
    out = co_await task;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && engine::isCancellation(failure)) std::rethrow_exception(failure);
  co_return failure;
}

}  // namespace

EnhancedChatNotifier::EnhancedChatNotifier() = default;

EnhancedChatNotifier::~EnhancedChatNotifier() { dispose(); }

ChatState EnhancedChatNotifier::build() { return ChatState{}; }

std::shared_ptr<ChatService> EnhancedChatNotifier::service() const { return ref().read(chatServiceProvider); }

std::optional<std::int64_t> EnhancedChatNotifier::signedInUserId() const {
  const AuthState& auth = ref().read(authProvider);
  if (!auth.user || auth.user->id == 0) return std::nullopt;
  return auth.user->id;
}

void EnhancedChatNotifier::fail(std::exception_ptr failure) {
  setState(state().copyWith({.error = connectionErrorMessage(failure)}));
}

// ---- the room and its messages ----

engine::Task<ChatOutcome> EnhancedChatNotifier::loadChatRoom(std::int64_t roomId) {
  const std::uint64_t room = ++roomEpoch_;
  loadedPages_ = 0;
  // Nothing of the previous room carries over: not its typing users, nor a send still under way.
  setState(ChatState{.isLoading = true});
  ApiResponse answer;
  auto trying = attempt(service()->getRoom(roomId), answer);
  std::exception_ptr failure = co_await trying;
  if (!sameRoom(room)) co_return kSkipped;
  ChatOutcome outcome = kDone;
  if (failure) {
    outcome = failedWith(connectionErrorMessage(failure));
  } else if (answer.statusCode == 200 && answer.data.is_object()) {
    ChatRoomModel model = ChatRoomModel::fromJson(answer.data);
    if (model.id == 0) {
      outcome = failedWith("Invalid room data");
    } else {
      setState(state().copyWith({.isLoading = false, .currentRoom = std::move(model)}));
    }
  } else {
    outcome = failedWith("Failed to load conversation");
  }
  if (outcome.failure) setState(state().copyWith({.isLoading = false, .error = outcome.failure}));
  if (state().isLoading && !state().currentRoom)
    setState(state().copyWith({.isLoading = false, .error = state().error}));
  co_return outcome;
}

engine::Task<MessageList> EnhancedChatNotifier::withDeviceRows(std::int64_t roomId, MessageList list) {
  std::vector<LocalMessage> rows;
  auto outbox = ref().read(chatOutboxProvider);
  auto reading = attempt(outbox->rowsOf(roomId), rows);
  // An unreadable store leaves the server's list as it came.
  if (co_await reading) co_return list;
  co_return mergeDeviceRows(list, rows, roomId);
}

engine::Task<ChatOutcome> EnhancedChatNotifier::loadMessages(std::int64_t roomId) {
  const std::uint64_t room = roomEpoch_;
  setState(state().copyWith({.isLoading = true}));
  ApiResponse answer;
  auto trying = attempt(service()->getMessages(roomId, 1), answer);
  std::exception_ptr failure = co_await trying;
  if (!sameRoom(room)) co_return kSkipped;
  std::optional<std::string> failureText;
  MessageList page;
  bool more = false;
  if (failure) {
    failureText = connectionErrorMessage(failure);
  } else if (answer.statusCode == 200 && answer.data.is_object()) {
    page = pageMessages(answer.data);
    more = morePagesAfter(answer.data, 1, page.size());
    loadedPages_ = 1;
  } else {
    failureText = "Failed to load messages";
  }
  // What the channel brought while the page was on its way stays when the page lacks it.
  MessageList held;
  for (const auto& m : state().messages)
    if (m.roomId == roomId && m.localRowId.empty()) held.push_back(m);
  auto merging = withDeviceRows(roomId, mergeServerPage(held, std::move(page)));
  MessageList merged = co_await merging;
  if (!sameRoom(room)) co_return kSkipped;
  if (!merged.empty()) failureText.reset();
  setState(state().copyWith(
      {.isLoading = false, .messages = std::move(merged), .error = failureText, .hasOlderMessages = more}));
  watchSyncedRows();
  co_return failureText ? failedWith(*failureText) : kDone;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::loadOlderMessages() {
  if (!state().currentRoom || !state().hasOlderMessages || loadedPages_ < 1) co_return kSkipped;
  const std::uint64_t room = roomEpoch_;
  const std::int64_t roomId = state().currentRoom->id;
  const int page = loadedPages_ + 1;
  // One older page at a time: a second call while one is away does nothing.
  loadedPages_ = -loadedPages_;
  ApiResponse answer;
  auto trying = attempt(service()->getMessages(roomId, page), answer);
  std::exception_ptr failure = co_await trying;
  if (!sameRoom(room)) co_return kSkipped;
  loadedPages_ = page - 1;
  if (failure) {
    fail(failure);
    co_return failedWith(*state().error);
  }
  if (answer.statusCode != 200 || !answer.data.is_object()) {
    setState(state().copyWith({.error = std::string("Failed to load messages")}));
    co_return failedWith("Failed to load messages");
  }
  MessageList older = pageMessages(answer.data);
  const bool more = !older.empty() && morePagesAfter(answer.data, page, older.size());
  loadedPages_ = page;
  setState(
      state().copyWith({.messages = mergeServerPage(state().messages, std::move(older)), .hasOlderMessages = more}));
  co_return kDone;
}

void EnhancedChatNotifier::setTimedOut() {
  if (state().isLoading && !state().currentRoom) {
    setState(state().copyWith(
        {.isLoading = false, .error = std::string("Request timed out. Check your connection and try again.")}));
  }
}

// ---- sending and the messages waiting on this device ----

engine::Task<ChatOutcome> EnhancedChatNotifier::sendMessage(std::string content,
                                                            std::optional<std::int64_t> replyToMessageId,
                                                            std::optional<std::string> fileUrl,
                                                            std::string messageType) {
  if (!state().currentRoom) co_return kSkipped;
  // Only the signed-in user sends: with nobody signed in nothing is sent or queued.
  const auto me = signedInUserId();
  if (!me) co_return kSkipped;
  const std::uint64_t room = roomEpoch_;
  const std::int64_t roomId = state().currentRoom->id;
  const bool hasFile = fileUrl && !fileUrl->empty();
  setState(state().copyWith({.isSending = true}));

  if (!hasFile) {
    auto outbox = ref().read(chatOutboxProvider);
    bool online = true;
    auto asking = attempt(outbox->online(), online);
    if (co_await asking) online = true;  // an unanswered check: try the server
    if (!sameRoom(room)) co_return kSkipped;
    if (!online) {
      auto queuing = queueText(std::move(content), std::move(messageType), roomId, *me, room);
      co_return co_await queuing;
    }
  }

  ApiResponse answer;
  auto sending = attempt(
      service()->sendMessage(roomId, content, messageType, hasFile ? fileUrl : std::nullopt, replyToMessageId), answer);
  std::exception_ptr failure = co_await sending;
  if (!sameRoom(room)) co_return kSkipped;
  if (failure) {
    // Only a server that was never reached gets the text later; a refusal is told.
    if (!hasFile && serverNotReached(failure)) {
      auto queuing = queueText(std::move(content), std::move(messageType), roomId, *me, room);
      co_return co_await queuing;
    }
    const std::string text = connectionErrorMessage(failure);
    setState(state().copyWith({.isSending = false, .error = text}));
    co_return failedWith(text);
  }
  if (isSuccess(answer) && answer.data.is_object()) {
    setState(state().copyWith(
        {.isSending = false, .messages = upsertMessage(state().messages, ChatMessageModel::fromJson(answer.data))}));
  } else {
    setState(state().copyWith({.isSending = false}));
  }
  co_return kDone;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::queueText(std::string content, std::string messageType,
                                                          std::int64_t roomId, std::int64_t senderId,
                                                          std::uint64_t room) {
  LocalMessage row;
  auto outbox = ref().read(chatOutboxProvider);
  auto storing = attempt(outbox->queue(std::move(content), std::move(messageType), roomId, senderId), row);
  if (std::exception_ptr failure = co_await storing) {
    std::string text = connectionErrorMessage(failure);
    if (sameRoom(room)) setState(state().copyWith({.isSending = false, .error = text}));
    co_return failedWith(std::move(text));
  }
  if (!sameRoom(room)) co_return kQueued;
  ChatMessageModel entry = entryOfDeviceRow(row, roomId, state().messages);
  setState(state().copyWith({.isSending = false, .messages = upsertMessage(state().messages, std::move(entry))}));
  watchSyncedRows();
  co_return kQueued;
}

void EnhancedChatNotifier::watchSyncedRows() {
  if (syncedRows_.active()) return;
  syncedRows_ =
      ref().read(chatOutboxProvider)->changedTables().listen(whileAlive([this](const std::set<std::string>& tables) {
        if (tables.contains("messages")) engine::detach(refreshDeviceRows(roomEpoch_));
      }));
}

engine::Task<void> EnhancedChatNotifier::refreshDeviceRows(std::uint64_t room) {
  if (!state().currentRoom) co_return;
  const std::int64_t roomId = state().currentRoom->id;
  std::vector<LocalMessage> rows;
  auto outbox = ref().read(chatOutboxProvider);
  auto reading = attempt(outbox->rowsOf(roomId), rows);
  if (co_await reading) co_return;
  if (!sameRoom(room)) co_return;
  MessageList merged = mergeDeviceRows(state().messages, rows, roomId);
  if (merged != state().messages) setState(state().copyWith({.messages = std::move(merged)}));
}

engine::Task<ChatOutcome> EnhancedChatNotifier::retryQueued(ChatMessageModel message) {
  if (message.localRowId.empty()) co_return kSkipped;
  bool retried = false;
  auto outbox = ref().read(chatOutboxProvider);
  auto marking = attempt(outbox->retry(message.localRowId), retried);
  if (std::exception_ptr failure = co_await marking) co_return failedWith(connectionErrorMessage(failure));
  if (!retried) co_return kSkipped;
  MessageList list = state().messages;
  for (auto& m : list)
    if (m.localRowId == message.localRowId) m.sendState = MessageSendState::queued;
  setState(state().copyWith({.messages = std::move(list)}));
  co_return kQueued;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::discardQueued(ChatMessageModel message) {
  if (message.localRowId.empty()) co_return kSkipped;
  bool dropped = false;
  auto outbox = ref().read(chatOutboxProvider);
  auto deleting = attempt(outbox->discard(message.localRowId), dropped);
  if (std::exception_ptr failure = co_await deleting) co_return failedWith(connectionErrorMessage(failure));
  if (!dropped) co_return kSkipped;
  MessageList list = state().messages;
  std::erase_if(list, [&](const ChatMessageModel& m) { return m.localRowId == message.localRowId; });
  setState(state().copyWith({.messages = std::move(list)}));
  co_return kDone;
}

// ---- the other operations on messages ----

engine::Task<std::optional<std::string>> EnhancedChatNotifier::uploadChatMedia(std::string filePath,
                                                                               std::string fileName) {
  const std::uint64_t room = roomEpoch_;
  ApiResponse answer;
  auto uploading = attempt(service()->uploadChatMedia(std::move(filePath), std::move(fileName)), answer);
  std::exception_ptr failure = co_await uploading;
  if (!failure && answer.statusCode == 200 && answer.data.is_object()) {
    const json* url = platform::member(answer.data, "url");
    if (!url || url->is_null()) co_return std::nullopt;
    if (url->is_string()) co_return url->get<std::string>();
    failure = std::make_exception_ptr(std::runtime_error("The upload's answer holds no file address"));
  }
  if (failure && sameRoom(room)) fail(failure);
  co_return std::nullopt;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::forwardMessageToUser(ChatMessageModel message,
                                                                     std::int64_t targetUserId) {
  const std::uint64_t room = roomEpoch_;
  ApiResponse answer;
  auto forwarding = attempt(service()->forwardMessage(message.id, targetUserId), answer);
  std::exception_ptr failure = co_await forwarding;
  if (!sameRoom(room)) co_return failure ? failedWith(connectionErrorMessage(failure)) : kDone;
  if (failure) {
    fail(failure);
    co_return failedWith(*state().error);
  }
  if (isSuccess(answer) && answer.data.is_object()) {
    // The copy shows here only when it landed in the open room.
    ChatMessageModel copy = ChatMessageModel::fromJson(answer.data);
    if (state().currentRoom && copy.roomId == state().currentRoom->id) upsert(std::move(copy));
  }
  co_return kDone;
}

void EnhancedChatNotifier::upsert(ChatMessageModel message) {
  setState(state().copyWith({.messages = upsertMessage(state().messages, std::move(message))}));
}

engine::Task<ChatOutcome> EnhancedChatNotifier::changeMessage(engine::Task<ApiResponse> request) {
  const std::uint64_t room = roomEpoch_;
  ApiResponse answer;
  auto changing = attempt(std::move(request), answer);
  std::exception_ptr failure = co_await changing;
  if (!sameRoom(room)) co_return kSkipped;
  if (failure) {
    fail(failure);
    co_return failedWith(*state().error);
  }
  if (isSuccess(answer) && answer.data.is_object()) upsert(ChatMessageModel::fromJson(answer.data));
  co_return kDone;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::editMessage(std::int64_t messageId, std::string content) {
  return changeMessage(service()->editMessage(messageId, std::move(content)));
}

engine::Task<ChatOutcome> EnhancedChatNotifier::deleteMessage(std::int64_t messageId) {
  return changeMessage(service()->deleteMessage(messageId));
}

engine::Task<bool> EnhancedChatNotifier::deleteChatRoom(std::int64_t roomId) {
  ApiResponse answer;
  auto deleting = attempt(service()->deleteRoom(roomId), answer);
  if (std::exception_ptr failure = co_await deleting) {
    fail(failure);
    co_return false;
  }
  co_return answer.statusCode == 200 || answer.statusCode == 204;
}

// ---- the realtime channel ----

void EnhancedChatNotifier::initWebSocket(std::int64_t roomId, std::int64_t userId, std::string base) {
  dispose();
  channelRoomId_ = roomId;
  channelUserId_ = userId;
  engine::detach(openChannel(roomId, userId, std::move(base), channelEpoch_));
}

engine::Task<void> EnhancedChatNotifier::openChannel(std::int64_t roomId, std::int64_t userId, std::string base,
                                                     std::uint64_t channel) {
  // No channel without a signed-in user and a stored token.
  if (userId == 0 || signedInUserId() != userId) co_return;
  auto reading = TokenStorage::getAccessToken();
  const std::optional<std::string> token = co_await reading;
  if (channel != channelEpoch_ || !token || token->empty()) co_return;
  const std::string address = roomSocketAddress(base, roomId, userId);
  if (address.empty()) {
    startPolling();
    co_return;
  }
  if (isCleartextRemoteSocket(address)) {
    g_warning("chat socket %s uses plain ws:// to another machine: messages and the token travel unencrypted",
              address.c_str());
  }
  socket_ = std::make_unique<ChatWebSocketService>(
      address, userId, service()->api(),
      ChatSocketHandlers{
          .onEvent = whileAlive([this](const json& event) { handleEvent(event); }),
          .onConnected = whileAlive([this, channel] {
            if (channel != channelEpoch_) return;
            // The socket is back: the poll stops, and what came meanwhile is asked for once.
            stopPolling();
            engine::detach(catchUp(channel));
          }),
          .onUnavailable = whileAlive([this, channel] {
            if (channel == channelEpoch_) startPolling();
          }),
      });
  socket_->start();
}

engine::Task<void> EnhancedChatNotifier::catchUp(std::uint64_t channel) {
  if (!channelRoomId_) co_return;
  std::vector<json> events;
  auto asking = attempt(catchUpEvents(*service(), *channelRoomId_, largestServerId(state().messages)), events);
  if (co_await asking) co_return;  // the next connection asks again
  if (channel != channelEpoch_) co_return;
  for (const auto& event : events) handleEvent(event);
}

void EnhancedChatNotifier::startPolling() {
  if (poll_ || !channelRoomId_) return;
  // Its first pass asks for everything after the largest id held: the switch's catch-up.
  poll_ = std::make_unique<ChatLongPollService>(
      service(), *channelRoomId_, [this] { return largestServerId(state().messages); },
      whileAlive([this](const json& event) { handleEvent(event); }));
  poll_->connect();
}

void EnhancedChatNotifier::stopPolling() { poll_.reset(); }

void EnhancedChatNotifier::handleEvent(const json& event) {
  if (!channelRoomId_) return;
  const auto& room = state().currentRoom;
  // Events of a room other than the one open now change nothing.
  if (room && room->id != *channelRoomId_) return;
  const std::int64_t me = signedInUserId().value_or(channelUserId_.value_or(0));
  const ChatEventContext context{
      .roomId = *channelRoomId_, .myUserId = me, .otherUserId = room ? room->otherUserId(me) : 0};
  if (auto next = applyChatEvent(state(), event, context)) setState(std::move(*next));
}

void EnhancedChatNotifier::setTyping(bool isTyping) {
  if (socket_) socket_->sendTypingIndicator(isTyping);
}

void EnhancedChatNotifier::dispose() {
  ++channelEpoch_;
  socket_.reset();
  poll_.reset();
  channelRoomId_.reset();
  channelUserId_.reset();
}

bool EnhancedChatNotifier::socketConnected() const { return socket_ && socket_->connected(); }

}  // namespace hub::chat
