/*
 * Runs a WebSocket client over libsoup, with connecting written as a coroutine. connect() builds
 * the handshake request, races it against an optional timer, and on success hooks three GObject
 * signals to a heap-allocated Impl that the returned WebSocket owns. From then on the static
 * callbacks in Impl pass text, errors and the close to the handlers set at that moment. Failures
 * of the handshake are sorted into WebSocketError kinds by errorFrom().
 */
#include "platform/websocket/web_socket.h"

#include "engine/async/clock.h"
#include "engine/base/gobject_ptr.h"
#include "platform/http/gio_async.h"
#include "platform/http/soup_functions.h"

namespace platform::websocket {

using engine::GObjectPtr;
using platform::http::soup;

// Its address is the signal callbacks' user data, so the object must stay where it is; moving the
// unique_ptr that owns it does not change that. connection is declared after session and so is
// released first.
struct WebSocket::Impl {
  GObjectPtr<SoupSession> session;
  GObjectPtr<SoupWebsocketConnection> connection;
  std::function<void(const std::string&)> onMessage;
  std::function<void(int, const std::string&)> onClosed;
  std::function<void(const std::string&)> onError;
  bool closedReported = false;

  static void message(SoupWebsocketConnection*, gint type, GBytes* bytes, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // Binary messages are dropped, and so is text that arrives while no handler is set.
    if (type != SOUP_WEBSOCKET_DATA_TEXT || !self->onMessage) return;
    gsize size = 0;
    const char* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    auto handler = self->onMessage;  // the handler may replace itself
    // The data pointer may be null for an empty message. Passing the size explicitly keeps
    // embedded NULs.
    handler(std::string(text ? text : "", size));
  }
  static void error(SoupWebsocketConnection*, GError* error, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (self->onError) {
      auto handler = self->onError;
      handler(error ? error->message : "WebSocket error");
    }
  }
  static void closed(SoupWebsocketConnection* c, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (self->closedReported) return;
    // Set before the handler runs, so a repeated signal reports nothing.
    self->closedReported = true;
    int code = soup().soup_websocket_connection_get_close_code(c);
    const char* reason = soup().soup_websocket_connection_get_close_data(c);
    // With no close code to report, the handler gets 1006, the RFC 6455 code for an abnormal
    // closure.
    if (code == 0) code = 1006;
    if (self->onClosed) {
      auto handler = self->onClosed;
      handler(code, reason ? reason : "");
    }
  }

  ~Impl() {
    if (!connection) return;
    // Disconnecting comes first because closing can still emit signals, and they would reach a
    // freed Impl. Destroying the WebSocket therefore does not call onClosed.
    g_signal_handlers_disconnect_by_data(connection.get(), this);
    if (soup().soup_websocket_connection_get_state(connection.get()) == SOUP_WEBSOCKET_STATE_OPEN) {
      soup().soup_websocket_connection_close(connection.get(), SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
    }
  }
};

namespace {

std::string httpForm(std::string url) {
  if (url.starts_with("ws://")) return "http://" + url.substr(5);
  if (url.starts_with("wss://")) return "https://" + url.substr(6);
  return url;
}

WebSocketError errorFrom(const GError* error, SoupMessage* msg, bool timedOut) {
  std::string text = error ? error->message : "WebSocket connection failed";
  // Tested before the error domains: the timer works by cancelling, which GIO reports as a
  // G_IO_ERROR, and that would otherwise be classed as Connection.
  if (timedOut) return WebSocketError(WebSocketErrorKind::Timeout, "WebSocket connect timed out");
  if (error && error->domain == soup().soup_websocket_error_quark()) {
    // A server that answers 403 instead of switching protocols gives a Handshake error carrying
    // status 403.
    int status = int(soup().soup_message_get_status(msg));
    return WebSocketError(WebSocketErrorKind::Handshake, "WebSocket handshake refused: " + text, status);
  }
  // Must precede the next test, which takes the rest of the TLS domain.
  if (error && error->domain == G_TLS_ERROR && error->code == G_TLS_ERROR_BAD_CERTIFICATE) {
    return WebSocketError(WebSocketErrorKind::BadCertificate, text);
  }
  if (error && (error->domain == G_IO_ERROR || error->domain == G_RESOLVER_ERROR || error->domain == G_TLS_ERROR ||
                error->domain == soup().soup_session_error_quark())) {
    return WebSocketError(WebSocketErrorKind::Connection, "WebSocket connection failed: " + text);
  }
  return WebSocketError(WebSocketErrorKind::Other, text);
}

}  // namespace

engine::Task<std::unique_ptr<WebSocket>> WebSocket::connect(std::string url, WebSocketOptions options) {
  auto impl = std::make_unique<Impl>();
  try {
    // A timeout of 0 turns off libsoup's socket timeout, so a quiet connection is not dropped;
    // connectTimeout below limits the handshake instead.
    impl->session = GObjectPtr<SoupSession>::adopt(soup().soup_session_new_with_options("timeout", 0u, nullptr));
  } catch (const engine::LibraryUnavailable& e) {
    throw WebSocketError(WebSocketErrorKind::Other, e.what());
  }
  auto msg = GObjectPtr<SoupMessage>::adopt(soup().soup_message_new("GET", httpForm(url).c_str()));
  if (!msg) throw WebSocketError(WebSocketErrorKind::Other, "invalid WebSocket URL");
  SoupMessageHeaders* headers = soup().soup_message_get_request_headers(msg.get());
  for (const auto& [name, value] : options.headers.entries()) {
    if (!platform::http::Headers::validField(name, value)) {
      throw WebSocketError(WebSocketErrorKind::Other, "invalid handshake header field");
    }
    soup().soup_message_headers_append(headers, name.c_str(), value.c_str());
  }

  auto cancellable = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
  // The timer is a local declared after the flag: it stops before the flag goes.
  bool timedOut = false;
  engine::Timer timer;
  if (options.connectTimeout) {
    timer = engine::Clock::current().timer(*options.connectTimeout, [&timedOut, cancellable] {
      timedOut = true;
      g_cancellable_cancel(cancellable.get());
    });
  }

  platform::http::detail::AsyncCall call;
  soup().soup_session_websocket_connect_async(impl->session.get(), msg.get(), nullptr, nullptr, G_PRIORITY_DEFAULT,
                                              cancellable.get(), platform::http::detail::AsyncCall::done, call.data());
  auto result = co_await call.task;
  // The flag matters only on failure: if the connection was made, it is returned even when the
  // timer has fired.
  timer.cancel();
  GError* error = nullptr;
  SoupWebsocketConnection* connection =
      soup().soup_session_websocket_connect_finish(impl->session.get(), result.get(), &error);
  if (!connection) {
    // errorFrom() copies the message while the holder is still in scope.
    engine::GErrorHolder holder;
    *holder.out() = error;
    throw errorFrom(error, msg.get(), timedOut);
  }
  impl->connection = GObjectPtr<SoupWebsocketConnection>::adopt(connection);
  g_signal_connect(connection, "message", G_CALLBACK(&Impl::message), impl.get());
  g_signal_connect(connection, "error", G_CALLBACK(&Impl::error), impl.get());
  g_signal_connect(connection, "closed", G_CALLBACK(&Impl::closed), impl.get());
  co_return std::unique_ptr<WebSocket>(new WebSocket(std::move(impl)));
}

WebSocket::WebSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebSocket::~WebSocket() = default;

bool WebSocket::isOpen() const {
  return impl_->connection &&
         soup().soup_websocket_connection_get_state(impl_->connection.get()) == SOUP_WEBSOCKET_STATE_OPEN;
}

void WebSocket::send(const std::string& text) {
  // Sending on a socket that is not open is an error, whereas close() ignores it.
  if (!isOpen()) throw WebSocketError(WebSocketErrorKind::NotOpen, "WebSocket is not open");
  // send_text needs a NUL-terminated string; frames with embedded NULs go as they are.
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  soup().soup_websocket_connection_send_message(impl_->connection.get(), SOUP_WEBSOCKET_DATA_TEXT, bytes);
  // The send call does not take over the caller's reference, so it is dropped here.
  g_bytes_unref(bytes);
}

// This only starts the close; onClosed is called when the closed signal arrives.
void WebSocket::close(int code, const std::string& reason) {
  if (!isOpen()) return;
  soup().soup_websocket_connection_close(impl_->connection.get(), gushort(code),
                                         reason.empty() ? nullptr : reason.c_str());
}

// Each event has one handler slot, so setting a handler replaces the previous one and an empty
// function turns it off.
void WebSocket::onMessage(std::function<void(const std::string&)> handler) { impl_->onMessage = std::move(handler); }
void WebSocket::onClosed(std::function<void(int, const std::string&)> handler) { impl_->onClosed = std::move(handler); }
void WebSocket::onError(std::function<void(const std::string&)> handler) { impl_->onError = std::move(handler); }

}  // namespace platform::websocket
