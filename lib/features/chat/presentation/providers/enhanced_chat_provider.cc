/*
 * Keeps the state of one open conversation and changes it from three sides: answers of the chat
 * service, rows of the device's outbox, and events of the realtime channel. loadChatRoom comes
 * first, since sending and older pages need its currentRoom; loadMessages then fetches page 1,
 * which older pages build on. Public operations mostly wrap a static coroutine bound to the
 * current RoomLife, so opening another room ends them as skipped. Socket, poll and catch-up events
 * all pass through handleEvent. Code that resumes after an await reads state() again, because
 * other sources may have changed it meanwhile.
 */
#include "features/chat/presentation/providers/enhanced_chat_provider.h"

#include <glib.h>

#include <algorithm>

#include "core/session/auth_provider.h"
#include "core/storage/token_storage.h"
#include "features/chat/data/chat_failure.h"
#include "features/chat/data/chat_long_poll_service.h"
#include "features/chat/data/chat_message_list.h"
#include "features/chat/data/chat_outbox.h"
#include "features/chat/data/chat_service.h"
#include "features/chat/data/chat_socket_address.h"
#include "features/chat/data/chat_web_socket_service.h"

namespace hub::chat {

using Kind = ChatOutcome::Kind;

namespace {

const ChatOutcome kSkipped{Kind::skipped, std::nullopt};
const ChatOutcome kDone{Kind::done, std::nullopt};
const ChatOutcome kQueued{Kind::queued, std::nullopt};

ChatOutcome failedWith(std::string text) { return {Kind::failed, std::move(text)}; }

// Runs `task`, keeping its failure; a cancellation goes on.
template <typename T>
engine::Task<std::exception_ptr> attempt(engine::Task<T> task, T& out) {
  // The failure is returned as a value because C++ allows no co_await inside a catch handler, and
  // callers such as sendIn must await more work after a failure. On failure `out` keeps the value
  // the caller gave it.
  std::exception_ptr failure;
  try {
    out = co_await task;
  } catch (...) {
    failure = std::current_exception();
  }
  // Rethrown so that a caller's error branch never sees a cancellation: leaving a room must not
  // show up as a connection error.
  if (failure && engine::isCancellation(failure)) std::rethrow_exception(failure);
  co_return failure;
}

// What a task bound to a room ends with when that room was left meanwhile.
template <typename T>
engine::Task<T> unlessLeft(engine::Task<T> task, T left) {
  // Only a cancellation is turned into `left`; other exceptions go on to the caller.
  try {
    co_return co_await task;
  } catch (const engine::Cancelled&) {
    co_return left;
  }
}

}  // namespace

EnhancedChatNotifier::EnhancedChatNotifier() = default;

// Releasing the channel in the body ends its callbacks while the state and all other members still
// exist, before member destruction begins.
EnhancedChatNotifier::~EnhancedChatNotifier() { dispose(); }

// Defined here because the header only forward-declares the two services, and unique_ptr needs
// their complete types to delete them. Socket and poll go first, then the life that their
// callbacks and the channel's coroutines are bound to.
EnhancedChatNotifier::Channel::~Channel() {
  socket.reset();
  poll.reset();
  endLife();
}

ChatState EnhancedChatNotifier::build() { return ChatState{}; }

std::shared_ptr<ChatService> EnhancedChatNotifier::service() const { return ref().read(chatServiceProvider); }

std::optional<std::int64_t> EnhancedChatNotifier::signedInUserId() const {
  const AuthState& auth = ref().read(authProvider);
  // An id of 0 counts as nobody signed in, which is also how openChannelIn reads a userId of 0.
  if (!auth.user || auth.user->id == 0) return std::nullopt;
  return auth.user->id;
}

void EnhancedChatNotifier::fail(std::exception_ptr failure) {
  setState(state().copyWith({.error = connectionErrorMessage(failure)}));
}

// ---- the room and its messages ----

engine::Task<ChatOutcome> EnhancedChatNotifier::loadChatRoom(std::int64_t roomId) {
  // A new room life: what the previous room's loads and sends bring back is dropped.
  room_ = std::make_unique<RoomLife>();
  // With the count at 0, loadOlderMessages skips until loadMessages has brought page 1 of the new
  // room.
  loadedPages_ = 0;
  loadingOlder_ = false;
  // Nothing of the previous room carries over: not its typing users, nor a send still under way.
  setState(ChatState{.isLoading = true});
  auto loading = unlessLeft(loadRoomIn(*room_, *this, roomId), kSkipped);
  co_return co_await loading;
}

// The unnamed first parameter is not used in the body; it ties the coroutine to the room's life.
// The same holds for the other static coroutines that take a RoomLife.
engine::Task<ChatOutcome> EnhancedChatNotifier::loadRoomIn(RoomLife&, EnhancedChatNotifier& self, std::int64_t roomId) {
  ChatRoomModel room;
  auto trying = attempt(self.service()->getRoom(roomId), room);
  if (std::exception_ptr failure = co_await trying) {
    std::string text = connectionErrorMessage(failure);
    self.setState(self.state().copyWith({.isLoading = false, .error = text}));
    co_return failedWith(std::move(text));
  }
  self.setState(self.state().copyWith({.isLoading = false, .currentRoom = std::move(room)}));
  co_return kDone;
}

// Adds the outbox's rows for the room to a list of server messages. Used by loadMessagesIn after
// the server's page has been merged in.
engine::Task<MessageList> EnhancedChatNotifier::withDeviceRows(std::int64_t roomId, MessageList list) {
  std::vector<LocalMessage> rows;
  auto outbox = ref().read(chatOutboxProvider);
  // attempt gives a null pointer on success, so a true result of the await below means the read
  // failed.
  auto reading = attempt(outbox->rowsOf(roomId), rows);
  // An unreadable store leaves the server's list as it came.
  if (co_await reading) co_return list;
  co_return mergeDeviceRows(list, rows, roomId);
}

engine::Task<ChatOutcome> EnhancedChatNotifier::loadMessages(std::int64_t roomId) {
  auto loading = unlessLeft(loadMessagesIn(*room_, *this, roomId), kSkipped);
  co_return co_await loading;
}

// Merges three sources in order: the messages already shown, page 1 from the server, then the rows
// waiting on this device. A failed request does not stop the merge, because the other two may
// still give the user something to read.
engine::Task<ChatOutcome> EnhancedChatNotifier::loadMessagesIn(RoomLife&, EnhancedChatNotifier& self,
                                                               std::int64_t roomId) {
  self.setState(self.state().copyWith({.isLoading = true}));
  MessagePage page;
  auto trying = attempt(self.service()->getMessages(roomId, 1), page);
  std::optional<std::string> failureText;
  if (std::exception_ptr failure = co_await trying) {
    failureText = connectionErrorMessage(failure);
  } else {
    // Page 1 is held now, so the next loadOlderMessages asks for page 2.
    self.loadedPages_ = 1;
  }
  // What the channel brought while the page was on its way stays when the page lacks it.
  MessageList held;
  const MessageList& shown = self.state().messages;
  // Entries with a localRowId are left out here because withDeviceRows reads them afresh from the
  // outbox; one that was sent or discarded meanwhile would otherwise come back from the old list.
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (shown[i].roomId == roomId && shown[i].localRowId.empty()) held.push_back(shown.entry(i));
  auto merging = self.withDeviceRows(roomId, mergeServerPage(held, std::move(page.messages)));
  MessageList merged = co_await merging;
  // A failure is told only when there is nothing to show. If the request fails but two messages
  // are held, those two appear, no failure text is set and the outcome is done.
  if (!merged.empty()) failureText.reset();
  self.setState(self.state().copyWith(
      {.isLoading = false, .messages = std::move(merged), .error = failureText, .hasOlderMessages = page.more}));
  self.watchSyncedRows();
  co_return failureText ? failedWith(*failureText) : kDone;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::loadOlderMessages() {
  // One older page at a time: a second call while one is away does nothing.
  if (!state().currentRoom || !state().hasOlderMessages || loadedPages_ < 1 || loadingOlder_) co_return kSkipped;
  loadingOlder_ = true;
  // The room id and the page number are fixed at the call: with loadedPages_ at 1 this asks for
  // page 2, and after that succeeds the next call asks for page 3.
  auto loading = unlessLeft(loadOlderIn(*room_, *this, state().currentRoom->id, loadedPages_ + 1), kSkipped);
  const ChatOutcome outcome = co_await loading;
  loadingOlder_ = false;
  co_return outcome;
}

// loadedPages_ moves on only after a success, so a call after a failure asks for the same page
// again.
engine::Task<ChatOutcome> EnhancedChatNotifier::loadOlderIn(RoomLife&, EnhancedChatNotifier& self, std::int64_t roomId,
                                                            int page) {
  MessagePage older;
  auto trying = attempt(self.service()->getMessages(roomId, page), older);
  if (std::exception_ptr failure = co_await trying) {
    self.fail(failure);
    co_return failedWith(*self.state().error);
  }
  // An empty page ends the paging even if the server reports more; otherwise the list could go on
  // asking without gaining a message.
  const bool more = !older.messages.empty() && older.more;
  self.loadedPages_ = page;
  self.setState(self.state().copyWith(
      {.messages = mergeServerPage(self.state().messages, std::move(older.messages)), .hasOlderMessages = more}));
  co_return kDone;
}

// Does nothing once the room is there or the load has ended. The request itself is not cancelled,
// so a room that answers later is still put into the state.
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
  // The sender's id is taken now and passed along, so a text that ends up in the outbox belongs to
  // the user who sent it, whoever is signed in when the queuing happens.
  auto sending = unlessLeft(
      sendIn(*room_, *this, std::move(content), replyToMessageId, std::move(fileUrl), std::move(messageType), *me),
      kSkipped);
  co_return co_await sending;
}

// Tries the server and falls back to the outbox in two cases: the device is known to be offline,
// or the request never reached the server. Each path out sets isSending back to false, either here
// or in queueIn.
engine::Task<ChatOutcome> EnhancedChatNotifier::sendIn(RoomLife& life, EnhancedChatNotifier& self, std::string content,
                                                       std::optional<std::int64_t> replyTo,
                                                       std::optional<std::string> fileUrl, std::string messageType,
                                                       std::int64_t senderId) {
  const std::int64_t roomId = self.state().currentRoom->id;
  // An empty address counts as no file. Messages with a file skip both the online check and the
  // outbox, so their failure is always told.
  const bool hasFile = fileUrl && !fileUrl->empty();
  self.setState(self.state().copyWith({.isSending = true}));

  if (!hasFile) {
    auto outbox = self.ref().read(chatOutboxProvider);
    bool online = true;
    auto asking = attempt(outbox->online(), online);
    if (co_await asking) online = true;  // an unanswered check: try the server
    if (!online) {
      auto queuing = queueIn(life, self, std::move(content), std::move(messageType), roomId, senderId);
      co_return co_await queuing;
    }
  }

  std::optional<ChatMessageModel> stored;
  // content and messageType are passed without a move because queueIn needs them if the server
  // turns out not to be reached.
  auto sending = attempt(
      self.service()->sendMessage(roomId, content, messageType, hasFile ? fileUrl : std::nullopt, replyTo), stored);
  if (std::exception_ptr failure = co_await sending) {
    // Only a server that was never reached gets the text later; a refusal is told.
    if (!hasFile && serverNotReached(failure)) {
      auto queuing = queueIn(life, self, std::move(content), std::move(messageType), roomId, senderId);
      co_return co_await queuing;
    }
    const std::string text = connectionErrorMessage(failure);
    self.setState(self.state().copyWith({.isSending = false, .error = text}));
    co_return failedWith(text);
  }
  // The server may accept a message without sending it back; then there is nothing to insert and
  // only the sending flag is cleared.
  if (stored) {
    self.setState(
        self.state().copyWith({.isSending = false, .messages = upsertMessage(self.state().messages, *stored)}));
  } else {
    self.setState(self.state().copyWith({.isSending = false}));
  }
  co_return kDone;
}

// Stores the text first and shows it only once the outbox has a row for it, so an entry on screen
// always stands for something kept on the device. A failed store ends the send with an error.
engine::Task<ChatOutcome> EnhancedChatNotifier::queueIn(RoomLife&, EnhancedChatNotifier& self, std::string content,
                                                        std::string messageType, std::int64_t roomId,
                                                        std::int64_t senderId) {
  LocalMessage row;
  auto outbox = self.ref().read(chatOutboxProvider);
  auto storing = attempt(outbox->queue(std::move(content), std::move(messageType), roomId, senderId), row);
  if (std::exception_ptr failure = co_await storing) {
    std::string text = connectionErrorMessage(failure);
    self.setState(self.state().copyWith({.isSending = false, .error = text}));
    co_return failedWith(std::move(text));
  }
  ChatMessageModel entry = entryOfDeviceRow(row, roomId, self.state().messages);
  self.setState(
      self.state().copyWith({.isSending = false, .messages = upsertMessage(self.state().messages, std::move(entry))}));
  // Needed here too, since a send can come before loadMessages has started the watch.
  self.watchSyncedRows();
  co_return kQueued;
}

void EnhancedChatNotifier::watchSyncedRows() {
  // One subscription serves the notifier across all rooms, so repeated calls from loads and sends
  // add no second listener.
  if (syncedRows_.active()) return;
  syncedRows_ =
      ref().read(chatOutboxProvider)->changedTables().listen(whileAlive([this](const std::set<std::string>& tables) {
        // room_ is read when the change arrives, so the refresh is bound to the room open at that
        // moment and not to the one that started the watch.
        if (tables.contains("messages")) engine::detach(refreshDeviceRowsIn(*room_, *this));
      }));
}

engine::Task<void> EnhancedChatNotifier::refreshDeviceRowsIn(RoomLife&, EnhancedChatNotifier& self) {
  if (!self.state().currentRoom) co_return;
  const std::int64_t roomId = self.state().currentRoom->id;
  std::vector<LocalMessage> rows;
  auto outbox = self.ref().read(chatOutboxProvider);
  auto reading = attempt(outbox->rowsOf(roomId), rows);
  // An unreadable store leaves the shown list as it is; the next change to the table tries again.
  if (co_await reading) co_return;
  MessageList merged = mergeDeviceRows(self.state().messages, rows, roomId);
  // The state is set only when the merge changed something, which spares listeners a rebuild for
  // changes in other rooms.
  if (merged != self.state().messages) self.setState(self.state().copyWith({.messages = std::move(merged)}));
}

// Works only on entries with a localRowId; a message without one has no row in the outbox to
// retry. The outbox is changed first, and if it reports nothing retried the list stays untouched.
engine::Task<ChatOutcome> EnhancedChatNotifier::retryQueued(ChatMessageModel message) {
  if (message.localRowId.empty()) co_return kSkipped;
  bool retried = false;
  auto outbox = ref().read(chatOutboxProvider);
  auto marking = attempt(outbox->retry(message.localRowId), retried);
  if (std::exception_ptr failure = co_await marking) co_return failedWith(connectionErrorMessage(failure));
  if (!retried) co_return kSkipped;
  // The list is read after the await, so it holds what arrived meanwhile. If another room was
  // opened by then, no entry matches and the list goes back unchanged.
  MessageList list = state().messages;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].localRowId != message.localRowId) continue;
    ChatMessageModel again = list[i];
    again.sendState = MessageSendState::queued;
    list.replace(i, std::move(again));
  }
  setState(state().copyWith({.messages = std::move(list)}));
  co_return kQueued;
}

// Follows the same order as retryQueued: the outbox drops the row first and the entry leaves the
// list only when that succeeded, so a row that is still stored does not vanish from the screen.
engine::Task<ChatOutcome> EnhancedChatNotifier::discardQueued(ChatMessageModel message) {
  if (message.localRowId.empty()) co_return kSkipped;
  bool dropped = false;
  auto outbox = ref().read(chatOutboxProvider);
  auto deleting = attempt(outbox->discard(message.localRowId), dropped);
  if (std::exception_ptr failure = co_await deleting) co_return failedWith(connectionErrorMessage(failure));
  if (!dropped) co_return kSkipped;
  MessageList list = state().messages;
  list.eraseIf([&](const ChatMessageModel& m) { return m.localRowId == message.localRowId; });
  setState(state().copyWith({.messages = std::move(list)}));
  co_return kDone;
}

// ---- the other operations on messages ----

engine::Task<std::optional<std::string>> EnhancedChatNotifier::uploadChatMedia(std::string filePath,
                                                                               std::string fileName) {
  // Leaving the room gives the same empty result as a failure, but only a failure puts an error
  // into the state.
  auto uploading =
      unlessLeft(uploadIn(*room_, *this, std::move(filePath), std::move(fileName)), std::optional<std::string>());
  co_return co_await uploading;
}

engine::Task<std::optional<std::string>> EnhancedChatNotifier::uploadIn(RoomLife&, EnhancedChatNotifier& self,
                                                                        std::string filePath, std::string fileName) {
  std::optional<std::string> url;
  auto uploading = attempt(self.service()->uploadChatMedia(std::move(filePath), std::move(fileName)), url);
  if (std::exception_ptr failure = co_await uploading) {
    self.fail(failure);
    co_return std::nullopt;
  }
  co_return url;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::forwardMessageToUser(ChatMessageModel message,
                                                                     std::int64_t targetUserId) {
  auto forwarding = unlessLeft(forwardIn(*room_, *this, std::move(message), targetUserId), kSkipped);
  co_return co_await forwarding;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::forwardIn(RoomLife&, EnhancedChatNotifier& self,
                                                          ChatMessageModel message, std::int64_t targetUserId) {
  std::optional<ChatMessageModel> copy;
  auto forwarding = attempt(self.service()->forwardMessage(message.id, targetUserId), copy);
  if (std::exception_ptr failure = co_await forwarding) {
    self.fail(failure);
    // Reads back the text that fail has just stored, so the outcome and the state carry the same
    // words. Keep the call to fail before it.
    co_return failedWith(*self.state().error);
  }
  // The copy shows here only when it landed in the open room.
  if (copy && self.state().currentRoom && copy->roomId == self.state().currentRoom->id) self.upsert(std::move(*copy));
  co_return kDone;
}

// Reads the list and sets the new one without an await between, so no other change can slip in and
// be lost.
void EnhancedChatNotifier::upsert(ChatMessageModel message) {
  setState(state().copyWith({.messages = upsertMessage(state().messages, std::move(message))}));
}

// Takes the request as a task its caller has already built, so edit and delete share the handling
// of failures and answers. An answer without a message leaves the list alone and still counts as
// done.
engine::Task<ChatOutcome> EnhancedChatNotifier::changeIn(RoomLife&, EnhancedChatNotifier& self,
                                                         engine::Task<std::optional<ChatMessageModel>> request) {
  std::optional<ChatMessageModel> changed;
  auto changing = attempt(std::move(request), changed);
  if (std::exception_ptr failure = co_await changing) {
    self.fail(failure);
    co_return failedWith(*self.state().error);
  }
  if (changed) self.upsert(std::move(*changed));
  co_return kDone;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::editMessage(std::int64_t messageId, std::string content) {
  auto editing = unlessLeft(changeIn(*room_, *this, service()->editMessage(messageId, std::move(content))), kSkipped);
  co_return co_await editing;
}

engine::Task<ChatOutcome> EnhancedChatNotifier::deleteMessage(std::int64_t messageId) {
  // The entry is not erased here: the message the server answers with goes through upsert, as
  // after an edit.
  auto deleting = unlessLeft(changeIn(*room_, *this, service()->deleteMessage(messageId)), kSkipped);
  co_return co_await deleting;
}

// Not bound to a room life, so the answer still comes back if another room is opened meanwhile.
// False means either a failure, whose text is then in the state, or an answer that the room was
// not deleted. The open room and its messages are left as they are.
engine::Task<bool> EnhancedChatNotifier::deleteChatRoom(std::int64_t roomId) {
  bool deleted = false;
  auto deleting = attempt(service()->deleteRoom(roomId), deleted);
  if (std::exception_ptr failure = co_await deleting) {
    fail(failure);
    co_return false;
  }
  co_return deleted;
}

// ---- the realtime channel ----

void EnhancedChatNotifier::initWebSocket(std::int64_t roomId, std::int64_t userId, std::string base) {
  // The old channel goes first, so at most one is open. The ids are set before the coroutine is
  // started because it reads them from the channel.
  dispose();
  channel_ = std::make_unique<Channel>();
  channel_->roomId = roomId;
  channel_->userId = userId;
  engine::detach(openChannelIn(*channel_, *this, std::move(base)));
}

// Chooses the channel: an empty socket address leads straight to polling, otherwise the socket
// starts and polling steps in when the socket reports itself unavailable.
engine::Task<void> EnhancedChatNotifier::openChannelIn(Channel& channel, EnhancedChatNotifier& self, std::string base) {
  // No channel without a signed-in user and a stored token.
  if (channel.userId == 0 || self.signedInUserId() != channel.userId) co_return;
  auto reading = TokenStorage::getAccessToken();
  const std::optional<std::string> token = co_await reading;
  if (!token || token->empty()) co_return;
  const std::string address = roomSocketAddress(base, channel.roomId, channel.userId);
  if (address.empty()) {
    self.startPolling(channel);
    co_return;
  }
  if (isCleartextRemoteSocket(address)) {
    g_warning("chat socket %s uses plain ws:// to another machine: messages and the token travel unencrypted",
              address.c_str());
  }
  // The callbacks hold a plain pointer to the channel. They are wrapped in its whileAlive, so they
  // no longer run once the channel is gone.
  Channel* open = &channel;
  channel.socket = std::make_unique<ChatWebSocketService>(
      address, channel.userId, self.service()->api(),
      ChatSocketHandlers{
          .onEvent = channel.whileAlive([&self, open](const ChatEvent& event) { self.handleEvent(*open, event); }),
          .onConnected = channel.whileAlive([&self, open] {
            // The socket is back: the poll stops, and what came meanwhile is asked for once.
            open->poll.reset();
            engine::detach(catchUpIn(*open, self));
          }),
          .onUnavailable = channel.whileAlive([&self, open] { self.startPolling(*open); }),
      });
  // Started only after it is stored in the channel, so socketConnected and setTyping can already
  // find it when the first callbacks run.
  channel.socket->start();
}

// Missed events go through handleEvent just like live ones, so they meet the same room check and
// the same rules.
engine::Task<void> EnhancedChatNotifier::catchUpIn(Channel& channel, EnhancedChatNotifier& self) {
  std::vector<ChatEvent> events;
  auto asking = attempt(catchUpEvents(*self.service(), channel.roomId, largestServerId(self.state().messages)), events);
  if (co_await asking) co_return;  // the next connection asks again
  for (const auto& event : events) self.handleEvent(channel, event);
}

void EnhancedChatNotifier::startPolling(Channel& channel) {
  // The socket may report itself unavailable more than once; a poll already running is kept. The
  // socket object stays too, and its onConnected ends the poll.
  if (channel.poll) return;
  Channel* open = &channel;
  // Its first pass asks for everything after the largest id held: the switch's catch-up.
  channel.poll = std::make_unique<ChatLongPollService>(
      service(), channel.roomId, [this] { return largestServerId(state().messages); },
      channel.whileAlive([this, open](const ChatEvent& event) { handleEvent(*open, event); }));
  channel.poll->connect();
}

// While no room is loaded yet, events are still applied, with 0 as the other user's id, because
// the channel may deliver before loadChatRoom has its answer.
void EnhancedChatNotifier::handleEvent(const Channel& channel, const ChatEvent& event) {
  const auto& room = state().currentRoom;
  // Events of a room other than the one open now change nothing.
  if (room && room->id != channel.roomId) return;
  const std::int64_t me = signedInUserId().value_or(channel.userId);
  const ChatEventContext context{
      .roomId = channel.roomId, .myUserId = me, .otherUserId = room ? room->otherUserId(me) : 0};
  // An empty result means the event changes nothing, and no new state is set.
  if (auto next = applyChatEvent(state(), event, context)) setState(std::move(*next));
}

void EnhancedChatNotifier::setTyping(bool isTyping) {
  // Typing goes out over the socket only; with no channel, or one that only polls, the call does
  // nothing.
  if (channel_ && channel_->socket) channel_->socket->sendTypingIndicator(isTyping);
}

// Destroying the Channel does all the work, and a second call finds nothing to release. The room
// life is not touched, so loads and sends under way go on.
void EnhancedChatNotifier::dispose() { channel_.reset(); }

bool EnhancedChatNotifier::socketConnected() const {
  return channel_ && channel_->socket && channel_->socket->connected();
}

// The poll object exists only while polling is in use: startPolling creates it and a connected
// socket removes it.
bool EnhancedChatNotifier::polling() const { return channel_ && channel_->poll; }

}  // namespace hub::chat
