#pragma once
// ChatWebSocketService: the open room's WebSocket. It opens with the bearer
// token, hands every JSON object frame to `onEvent` as its event, carries the user's
// typing signal, and reconnects after a drop or a failed try with a back-off
// of 3 s doubling to 30 s (3 s again after a connection). A handshake
// refused with 401 or 403 refreshes the tokens once before the next try.
// When the socket is not to be had (the first try failed, a refresh was
// refused, or three tries in a row failed) it says so through
// `onUnavailable`, so the room polls, and keeps trying every 30 s; each
// connection is reported through `onConnected`.
//
// It is a LifeOwner: once disposed (or destroyed) no attempt, timer or frame
// reaches it or its callbacks again.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/clock.h"
#include "engine/async/life.h"
#include "engine/async/task.h"
#include "features/chat/data/chat_events.h"

namespace platform::websocket {
class WebSocket;
}

namespace hub {
class ApiClient;
}

namespace hub::chat {

inline constexpr std::chrono::milliseconds kFirstSocketTry{2'000};
inline constexpr std::chrono::milliseconds kLaterSocketTry{30'000};
inline constexpr std::chrono::milliseconds kReconnectFirstWait{3'000};
inline constexpr std::chrono::milliseconds kReconnectLongestWait{30'000};
inline constexpr std::chrono::milliseconds kTypingQuietAfter{3'000};
inline constexpr int kFailedTriesBeforePolling = 3;

struct ChatSocketHandlers {
  std::function<void(const ChatEvent&)> onEvent;
  std::function<void()> onConnected;
  std::function<void()> onUnavailable;
};

class ChatWebSocketService : public engine::LifeOwner {
 public:
  // `address` is the room's ws:// or wss:// address (chat_socket_address.h);
  // `api` refreshes the tokens after a refused handshake.
  ChatWebSocketService(std::string address, std::int64_t userId, std::shared_ptr<ApiClient> api,
                       ChatSocketHandlers handlers);
  ~ChatWebSocketService();
  ChatWebSocketService(const ChatWebSocketService&) = delete;
  ChatWebSocketService& operator=(const ChatWebSocketService&) = delete;

  // The first try, limited to 2 s; returns at once.
  void start();
  bool connected() const { return socket_ != nullptr; }
  // Sends {"type":"typing","user_id","is_typing"}: a true signal once until
  // 3 s pass without another (then false is sent), a false one each time.
  // Nothing while not connected.
  void sendTypingIndicator(bool isTyping);
  // Closes the socket and stops every timer and attempt for good.
  void dispose();

 private:
  engine::Task<void> attempt(std::chrono::milliseconds limit, bool first);
  void onOpened(std::unique_ptr<platform::websocket::WebSocket> socket);
  void onDropped();
  void failed(bool first);
  void scheduleReconnect();
  void closeSocket();

  std::string address_;
  std::int64_t userId_;
  std::shared_ptr<ApiClient> api_;
  ChatSocketHandlers handlers_;
  std::unique_ptr<platform::websocket::WebSocket> socket_;
  engine::Timer reconnectTimer_;
  engine::Timer typingTimer_;
  bool typing_ = false;
  bool disposed_ = false;
  bool attempting_ = false;
  bool refreshTried_ = false;
  bool unavailable_ = false;
  int failedInRow_ = 0;
  std::chrono::milliseconds nextWait_ = kReconnectFirstWait;
};

}  // namespace hub::chat
