#pragma once
// The libsoup functions the HTTP client and the WebSocket call. libsoup, with
// the Kerberos, HTTP/2 and IDN libraries it brings, is opened the first time
// a request or a connection needs it rather than linked: nothing before the
// first frame uses the network. Included only by the files that talk to it.

#include <libsoup/soup.h>

#include "engine/base/lazy_library.h"

namespace platform::http {

#define QH_SOUP_FUNCTIONS(X)                  \
  X(soup_session_new_with_options)            \
  X(soup_session_send_async)                  \
  X(soup_session_send_finish)                 \
  X(soup_session_websocket_connect_async)     \
  X(soup_session_websocket_connect_finish)    \
  X(soup_session_error_quark)                 \
  X(soup_session_remove_feature_by_type)      \
  X(soup_content_decoder_get_type)            \
  X(soup_message_new)                         \
  X(soup_message_add_flags)                   \
  X(soup_message_get_status)                  \
  X(soup_message_get_reason_phrase)           \
  X(soup_message_get_request_headers)         \
  X(soup_message_get_response_headers)        \
  X(soup_message_set_request_body_from_bytes) \
  X(soup_message_headers_append)              \
  X(soup_message_headers_remove)              \
  X(soup_message_headers_foreach)             \
  X(soup_message_headers_get_encoding)        \
  X(soup_message_headers_get_content_length)  \
  X(soup_multipart_new)                       \
  X(soup_multipart_append_form_string)        \
  X(soup_multipart_append_form_file)          \
  X(soup_multipart_to_message)                \
  X(soup_multipart_free)                      \
  X(soup_websocket_connection_get_state)      \
  X(soup_websocket_connection_get_close_code) \
  X(soup_websocket_connection_get_close_data) \
  X(soup_websocket_connection_send_message)   \
  X(soup_websocket_connection_close)          \
  X(soup_websocket_error_quark)

struct SoupFunctions {
  QH_SOUP_FUNCTIONS(QH_LAZY_FUNCTION)
};

// Opens libsoup on the first call; throws engine::LibraryUnavailable when it
// cannot (a later call tries again).
const SoupFunctions& soup();

}  // namespace platform::http
