#pragma once
// WebSocketError: why a WebSocket could not be opened or used.

#include <stdexcept>
#include <string>

namespace platform::websocket {

enum class WebSocketErrorKind {
  Connection,  // refused, unreachable, dropped
  Timeout,     // the handshake did not finish within the connect time-out
  Handshake,   // the server answered, but not with a WebSocket upgrade
  BadCertificate,
  NotOpen,  // sending on a socket that is not open
  Other,
};

class WebSocketError : public std::runtime_error {
 public:
  WebSocketError(WebSocketErrorKind kind, std::string message, int status = 0)
      : std::runtime_error(std::move(message)), kind_(kind), status_(status) {}
  WebSocketErrorKind kind() const { return kind_; }
  // The HTTP status of a refused handshake, else 0.
  int status() const { return status_; }

 private:
  WebSocketErrorKind kind_;
  int status_;
};

}  // namespace platform::websocket
