/*
 * Derives a room's WebSocket address from the server's base address and tells when such an address
 * would go unencrypted. The scheme is swapped on the plain text before GLib parses it. The result
 * is rebuilt from scheme, host, port and lengthened path alone, so a query or fragment in the base
 * is dropped.
 */
#include "features/chat/data/chat_socket_address.h"

#include <glib.h>

#include "core/config/app_config.h"
#include "features/chat/data/chat_service.h"

namespace hub::chat {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

std::string roomSocketAddress(const std::string& base, std::int64_t roomId, std::int64_t userId) {
  std::string address = trimmed(base);
  replaceFirst(address, "http://", "ws://");
  replaceFirst(address, "https://", "wss://");
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  // A text can parse and still have no host, as "mailto:x" does, so the parsed value must be
  // released on this way out too.
  if (!uri || !g_uri_get_host(uri)) {
    if (uri) g_uri_unref(uri);
    return {};
  }
  std::string path = g_uri_get_path(uri) ? g_uri_get_path(uri) : "";
  if (!path.empty() && !path.ends_with("/")) path += "/";
  if (path.empty()) path = "/";
  path += roomSocketPath(roomId, userId);
  // GLib gives -1 for an absent port, and -1 makes g_uri_build write none.
  const int port = g_uri_get_port(uri);
  GUri* built = g_uri_build(G_URI_FLAGS_NONE, g_uri_get_scheme(uri), nullptr, g_uri_get_host(uri),
                            port == 0 ? -1 : port, path.c_str(), nullptr, nullptr);
  char* text = g_uri_to_string(built);
  std::string result = text ? text : "";
  g_free(text);
  g_uri_unref(built);
  g_uri_unref(uri);
  return result;
}

bool isCleartextRemoteSocket(const std::string& address) {
  return address.starts_with("ws://") && isCleartextRemoteAddress("http://" + address.substr(5));
}

}  // namespace hub::chat
