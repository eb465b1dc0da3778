#pragma once
// WebSocket: a client connection over libsoup 3 carrying text frames, on the
// main loop. connect() resolves once the opening handshake is done; set the
// handlers right after it (frames are delivered from the main loop only, so
// none can arrive in between). Binary frames are not delivered.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "platform/http/headers.h"
#include "platform/http/request.h"
#include "platform/websocket/web_socket_error.h"

namespace platform::websocket {

struct WebSocketOptions {
  // Extra fields of the opening request (e.g. Authorization).
  platform::http::Headers headers;
  // Unset: wait as long as the network stack does.
  std::optional<platform::http::Millis> connectTimeout;
};

class WebSocket {
 public:
  // `url` is ws:// or wss:// (http:// and https:// are taken as the same).
  // Fails with WebSocketError.
  static engine::Task<std::unique_ptr<WebSocket>> connect(std::string url, WebSocketOptions options = {});

  ~WebSocket();  // closes with 1001 ("going away") if still open; no handler runs
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;

  bool isOpen() const;
  // Throws WebSocketError (NotOpen) when the socket is not open.
  void send(const std::string& text);
  // Starts the closing handshake; onClosed follows when it completes.
  void close(int code = 1000, const std::string& reason = "");

  void onMessage(std::function<void(const std::string&)> handler);
  // Once, when the connection has ended for any reason: the peer's close code
  // (1005 when it sent none, 1006 when the connection dropped) and reason.
  void onClosed(std::function<void(int code, const std::string& reason)> handler);
  // A protocol or network error; onClosed follows.
  void onError(std::function<void(const std::string&)> handler);

  struct Impl;

 private:
  explicit WebSocket(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::websocket
