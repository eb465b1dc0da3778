/*
 * Keeps one room's socket open through a chain of tries: start() launches attempt(), success ends
 * in onOpened(), and a drop or failure leads to scheduleReconnect(), whose timer launches the next
 * attempt(). Shared flags decide the path: attempting_ and socket_ keep two tries from
 * overlapping, refreshTried_ limits token refreshes, and unavailable_ picks the long retry wait.
 * After connecting or refreshing, disposed_ is read again because dispose() may have run while the
 * coroutine was suspended.
 */
#include "features/chat/data/chat_web_socket_service.h"

#include <glib.h>

#include <algorithm>

#include "core/network/api_client.h"
#include "core/storage/token_storage.h"
#include "platform/json/nesting_limited_parse.h"
#include "platform/websocket/web_socket.h"

namespace hub::chat {

using platform::websocket::WebSocket;
using platform::websocket::WebSocketError;
using platform::websocket::WebSocketErrorKind;

ChatWebSocketService::ChatWebSocketService(std::string address, std::int64_t userId, std::shared_ptr<ApiClient> api,
                                           ChatSocketHandlers handlers)
    : address_(std::move(address)), userId_(userId), api_(std::move(api)), handlers_(std::move(handlers)) {}

// dispose() goes first, so the socket and timers are stopped before endLife() ends the life that
// the whileAlive callbacks depend on.
ChatWebSocketService::~ChatWebSocketService() {
  dispose();
  endLife();
}

void ChatWebSocketService::start() { engine::detach(attempt(kFirstSocketTry, true)); }

engine::Task<void> ChatWebSocketService::attempt(std::chrono::milliseconds limit, bool first) {
  if (disposed_ || attempting_ || socket_) co_return;
  attempting_ = true;
  auto reading = TokenStorage::getAccessToken();
  const std::optional<std::string> token = co_await reading;
  if (!token || token->empty()) {
    // Signed out meanwhile: no channel opens without a token.
    attempting_ = false;
    // No timer is set on this path, so the chain of tries ends here.
    co_return;
  }
  platform::websocket::WebSocketOptions options;
  options.headers.set("Authorization", "Bearer " + *token);
  options.connectTimeout = limit;
  std::unique_ptr<WebSocket> socket;
  std::optional<WebSocketError> failure;
  try {
    auto connecting = WebSocket::connect(address_, std::move(options));
    socket = co_await connecting;
  } catch (const WebSocketError& e) {
    failure = e;
  }
  // Cleared before the refresh below, or the nested attempt() would return at its first test.
  attempting_ = false;
  if (disposed_) co_return;
  if (socket) {
    onOpened(std::move(socket));
    co_return;
  }
  // Only a refused handshake has a status to read; other failures give 0 and skip the refresh.
  const int status = failure && failure->kind() == WebSocketErrorKind::Handshake ? failure->status() : 0;
  if ((status == 401 || status == 403) && !refreshTried_ && api_) {
    // Stays set until a connection opens, so a second 401 with the new token goes to failed()
    // rather than refreshing again.
    refreshTried_ = true;
    auto refreshing = api_->refreshTokens();
    const bool refreshed = co_await refreshing;
    if (disposed_) co_return;
    if (refreshed) {
      auto again = attempt(limit, first);
      co_await again;
      co_return;
    }
    unavailable_ = true;
    if (handlers_.onUnavailable) handlers_.onUnavailable();
    scheduleReconnect();
    co_return;
  }
  failed(first);
}

void ChatWebSocketService::onOpened(std::unique_ptr<WebSocket> socket) {
  socket_ = std::move(socket);
  failedInRow_ = 0;
  nextWait_ = kReconnectFirstWait;
  refreshTried_ = false;
  unavailable_ = false;
  socket_->onMessage(whileAlive([this](const std::string& text) {
    nlohmann::json event;
    try {
      event = platform::parseJson(text);
    } catch (const std::exception&) {
      return;  // not JSON: dropped without a word
    }
    if (event.is_object() && handlers_.onEvent) handlers_.onEvent(ChatEvent::fromJson(event));
  }));
  socket_->onClosed(whileAlive([this](int, const std::string&) { onDropped(); }));
  if (handlers_.onConnected) handlers_.onConnected();
}

// Giving up socket_ here also lets the next attempt() pass its first test; the deletion itself
// sits in the idle source's destroy callback.
void ChatWebSocketService::onDropped() {
  if (disposed_) return;
  // The socket is released on the next turn of the loop: this runs in its own handler.
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, socket_.release(),
      [](gpointer socket) { delete static_cast<WebSocket*>(socket); });
  typingTimer_.cancel();
  typing_ = false;
  scheduleReconnect();
}

void ChatWebSocketService::failed(bool first) {
  ++failedInRow_;
  // A failed first try reports at once, later ones after three failures in a row. Testing
  // unavailable_ keeps further failures from reporting again.
  if (!unavailable_ && (first || failedInRow_ >= kFailedTriesBeforePolling)) {
    unavailable_ = true;
    if (handlers_.onUnavailable) handlers_.onUnavailable();
  }
  scheduleReconnect();
}

void ChatWebSocketService::scheduleReconnect() {
  if (disposed_) return;
  std::chrono::milliseconds wait = kReconnectLongestWait;
  // After a drop the waits run 3, 6 and 12 s; if the third try fails too, unavailable_ is set and
  // the wait stays at 30 s.
  if (!unavailable_) {
    wait = nextWait_;
    nextWait_ = std::min(nextWait_ * 2, kReconnectLongestWait);
  }
  reconnectTimer_ =
      engine::Clock::current().timer(wait, whileAlive([this] { engine::detach(attempt(kLaterSocketTry, false)); }));
}

void ChatWebSocketService::sendTypingIndicator(bool isTyping) {
  if (!socket_ || !socket_->isOpen()) return;
  typingTimer_.cancel();
  // Already announced: only the quiet timer starts over, so steady typing sends one frame and the
  // false one follows 3 s after the last call.
  if (isTyping && typing_) {
    typingTimer_ =
        engine::Clock::current().timer(kTypingQuietAfter, whileAlive([this] { sendTypingIndicator(false); }));
    return;
  }
  typing_ = isTyping;
  try {
    socket_->send(nlohmann::json{{"type", "typing"}, {"user_id", userId_}, {"is_typing", isTyping}}.dump());
  } catch (const std::exception& e) {
    g_message("Error sending typing indicator: %s", e.what());
  }
  if (isTyping) {
    typingTimer_ =
        engine::Clock::current().timer(kTypingQuietAfter, whileAlive([this] { sendTypingIndicator(false); }));
  }
}

void ChatWebSocketService::closeSocket() {
  reconnectTimer_.cancel();
  typingTimer_.cancel();
  if (socket_) {
    // The handlers are emptied before closing, so that this close cannot come back as a drop and
    // schedule a reconnect.
    socket_->onMessage({});
    socket_->onClosed({});
    socket_->close(1000);
  }
  socket_.reset();
}

void ChatWebSocketService::dispose() {
  if (disposed_) return;
  disposed_ = true;
  closeSocket();
}

}  // namespace hub::chat
