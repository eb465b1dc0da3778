#pragma once
// The address of a room's WebSocket under the server address.

#include <cstdint>
#include <string>

namespace hub::chat {

// The base trimmed, "http://" made "ws://" and "https://" "wss://", an
// explicit port 0 dropped, and "api/v1/chat/ws/<room>/<user>" put after the
// base's path (with a "/" between them unless the path is empty or ends with
// one). None ("") when the base is no address.
std::string roomSocketAddress(const std::string& base, std::int64_t roomId, std::int64_t userId);

// A ws:// address to another machine: frames and the bearer token travel
// unencrypted.
bool isCleartextRemoteSocket(const std::string& address);

}  // namespace hub::chat
