/*
 * Runs a libsoup server whose callbacks are driven by the GLib main loop, so nothing is answered
 * unless that loop turns. An HTTP request is copied into the log and routed: injected failures
 * come first, then the newest matching handler, then the rules that lose answers. The reply is
 * applied at once, or the message is paused and a timer answers it later. WebSocket handshakes go
 * through a refusal check and become peers that record text frames. The callbacks and timers share
 * one Impl by raw pointer, so the destructor must detach them before it goes.
 */
#include "tests/support/fake_backend.h"

#include <errno.h>
#include <glib/gstdio.h>
#include <libsoup/soup.h>
#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>

namespace testsupport {

namespace {

// Empty segments are left out, so leading, trailing and doubled slashes do not affect matching:
// "/farms//7/" gives "farms" and "7", and "/" gives nothing.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Both sides need the same number of segments, so a parameter cannot span a '/'. "/farms/:id"
// against "/farms/7" gives id = "7".
bool matchPattern(const std::string& pattern, const std::string& path, std::map<std::string, std::string>& params) {
  auto want = splitPath(pattern);
  auto got = splitPath(path);
  if (want.size() != got.size()) return false;
  std::map<std::string, std::string> found;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i].starts_with(':')) {
      found[want[i].substr(1)] = got[i];
    } else if (want[i] != got[i]) {
      return false;
    }
  }
  // Written only on a full match; after a failed one the caller's map is as it was.
  params = std::move(found);
  return true;
}

// GLib returns null for a malformed escape such as "%zz"; the raw text is then kept, so a bad
// query still gets logged.
std::string unescape(const std::string& s) {
  char* out = g_uri_unescape_string(s.c_str(), nullptr);
  if (!out) return s;
  std::string r = out;
  g_free(out);
  return r;
}

// Order and repeated names are kept. Splitting comes before decoding, so an encoded '&' or '='
// stays inside its value: "a=1&b&c=x%3Dy" gives a = "1", b = "" and c = "x=y".
std::vector<std::pair<std::string, std::string>> parseQuery(const std::string& query) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start < query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string part = query.substr(start, end - start);
    size_t eq = part.find('=');
    if (!part.empty()) {
      if (eq == std::string::npos) {
        out.emplace_back(unescape(part), "");
      } else {
        out.emplace_back(unescape(part.substr(0, eq)), unescape(part.substr(eq + 1)));
      }
    }
    start = end + 1;
  }
  return out;
}

Headers collectHeaders(SoupMessageHeaders* headers) {
  Headers out;
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer data) { static_cast<Headers*>(data)->add(name, value); }, &out);
  return out;
}

// Blocks until openssl, which must be on the PATH, has written key.pem and cert.pem into dir. The
// subjectAltName entry is needed because clients check an IP address against it. GLib splits the
// command by shell quoting rules without running a shell, so the quotes keep a path with spaces
// whole.
std::string runOpenssl(const std::string& dir) {
  std::string key = dir + "/key.pem";
  std::string cert = dir + "/cert.pem";
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" + cert +
                    "' -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1";
  gint status = 0;
  GError* error = nullptr;
  char* out = nullptr;
  char* err = nullptr;
  gboolean ran = g_spawn_command_line_sync(cmd.c_str(), &out, &err, &status, &error);
  g_free(out);
  g_free(err);
  if (!ran || status != 0) {
    // A failed launch sets error; a launch that ends with a non-zero status leaves it null, hence
    // the fixed text.
    std::string msg = error ? error->message : "openssl failed";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot make a test certificate: " + msg);
  }
  return dir;
}

}  // namespace

// The first of several equal names wins; nullopt tells an absent parameter from an empty one.
std::optional<std::string> RecordedRequest::queryParam(const std::string& name) const {
  for (const auto& [k, v] : queryParams)
    if (k == name) return v;
  return std::nullopt;
}

// A matched segment cannot be empty, since splitPath drops those, so "" means the pattern has no
// such name.
std::string RecordedRequest::param(const std::string& name) const {
  auto it = params.find(name);
  return it == params.end() ? std::string() : it->second;
}

nlohmann::json RecordedRequest::json() const { return nlohmann::json::parse(body); }

Reply Reply::json(const nlohmann::json& value, int status) {
  Reply r;
  r.status = status;
  r.body = value.dump();
  return r;
}
Reply Reply::bytes(std::string body, std::string contentType, int status) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}
Reply Reply::text(std::string body, int status) { return bytes(std::move(body), "text/plain", status); }
Reply Reply::withStatus(int status) {
  Reply r;
  r.status = status;
  // With body and content type both empty, apply sets no response body and no Content-Type.
  r.contentType.clear();
  return r;
}
Reply Reply::dropped() {
  Reply r;
  r.drop = true;
  return r;
}

struct WebSocketPeer::Impl {
  SoupWebsocketConnection* connection = nullptr;
  WebSocketPeer* owner = nullptr;  // the signal handlers' data
  bool echo = false;
  ~Impl() {
    if (connection) {
      // Matching on the data pointer finds both handlers without storing their ids. They must go
      // before the peer does, because libsoup may hold the connection longer and would call them
      // with a dead pointer.
      g_signal_handlers_disconnect_matched(connection, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, owner);
      g_object_unref(connection);
    }
  }
};

void WebSocketPeer::send(const std::string& text) {
  // libsoup accepts text only on an open connection, so a send after closing has begun does
  // nothing.
  if (impl && impl->connection && soup_websocket_connection_get_state(impl->connection) == SOUP_WEBSOCKET_STATE_OPEN) {
    soup_websocket_connection_send_text(impl->connection, text.c_str());
  }
}

void WebSocketPeer::close(int code, const std::string& reason) {
  if (impl && impl->connection && soup_websocket_connection_get_state(impl->connection) == SOUP_WEBSOCKET_STATE_OPEN) {
    soup_websocket_connection_close(impl->connection, gushort(code), reason.c_str());
  }
}

void WebSocketPeer::drop() {
  if (impl && impl->connection && soup_websocket_connection_get_state(impl->connection) == SOUP_WEBSOCKET_STATE_OPEN) {
    // Closing the stream beneath the connection skips the close frame that close() would send.
    g_io_stream_close(soup_websocket_connection_get_io_stream(impl->connection), nullptr, nullptr);
  }
}

struct Route {
  std::string method;
  std::string pattern;
  Handler handler;
};

// Held by unique_ptr, so the address given to libsoup and the timers stays the same for the
// server's life.
struct FakeBackend::Impl {
  Options options;
  SoupServer* server = nullptr;
  int port = 0;
  std::vector<Route> routes;
  std::vector<RecordedRequest> log;
  int failCount = 0;
  // An entry whose count has reached 0 stays in the list and is passed over.
  struct Losing {
    std::string method, pattern;
    int count;
    LostAnswer how;
  };
  std::vector<Losing> losing;
  int failStatus = 500;
  // Answers that wait, by their timer's source id.
  struct Later;
  // Does not own its values: a timer's destroy function deletes its Later, so removing the source
  // frees it, while erasing an entry alone does not.
  std::map<guint, Later*> pendingSources;
  bool stopped = false;
  // Closed peers stay, which keeps indexes steady. Each is allocated separately because signal
  // handlers hold its address while the vector grows.
  std::vector<std::unique_ptr<WebSocketPeer>> peers;
  std::string certDir;

  // libsoup keeps an idle keep-alive connection whose client hung up open
  // (in CLOSE_WAIT) until the server goes, so a long test program piles up
  // sockets. Every connection that brought a request is looked at on a short
  // timer and closed once its peer is gone.
  struct Watched {
    // A counted reference, given back by whichever of sweep, stopWatching or onWebSocket drops the
    // entry.
    GSocket* socket;
    int hungUpSweeps = 0;
  };
  std::vector<Watched> watched;
  guint sweepSource = 0;
  static constexpr guint kSweepMillis = 20;

  static void onRequestStarted(SoupServer*, SoupServerMessage* msg, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    GSocket* socket = soup_server_message_get_socket(msg);
    if (!socket) return;
    // A keep-alive connection brings many requests but needs one entry; a second would count its
    // hang-ups separately.
    for (const auto& w : self->watched)
      if (w.socket == socket) return;
    self->watched.push_back({G_SOCKET(g_object_ref(socket))});
    if (!self->sweepSource) self->sweepSource = g_timeout_add(kSweepMillis, &Impl::sweep, self);
  }

  // True once the peer closed its end (a zero read) or reset it; waiting
  // bytes are the next request's and are left for libsoup.
  static bool peerHungUp(GSocket* socket) {
    char byte;
    const ssize_t n = recv(g_socket_get_fd(socket), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 0) return true;
    // No waiting data is the normal state of an idle connection, and an interrupted call says
    // nothing about the peer, so neither counts as a hang-up.
    return n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
  }

  // A hang-up seen on two sweeps in a row: libsoup had a turn of the loop
  // to take it first, and has no source left on the socket when it did not.
  static gboolean sweep(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    std::erase_if(self->watched, [](Watched& w) {
      if (!g_socket_is_closed(w.socket)) {
        // One sweep that finds the peer alive starts the count again. If a client leaves 5 ms
        // before a sweep, that sweep counts 1 and the next, 20 ms later, counts 2 and closes the
        // socket.
        w.hungUpSweeps = peerHungUp(w.socket) ? w.hungUpSweeps + 1 : 0;
        if (w.hungUpSweeps < 2) return false;
        g_socket_close(w.socket, nullptr);
      }
      g_object_unref(w.socket);
      return true;
    });
    if (!self->watched.empty()) return G_SOURCE_CONTINUE;
    // Zero tells onRequestStarted to start a new timer with the next connection.
    self->sweepSource = 0;
    return G_SOURCE_REMOVE;
  }

  void stopWatching() {
    // The timer goes before the list it walks.
    if (sweepSource) g_source_remove(sweepSource);
    sweepSource = 0;
    for (auto& w : watched) g_object_unref(w.socket);
    watched.clear();
  }

  // One paused message and its answer. The timer source owns it, and it holds a reference on the
  // message so that the message outlasts the wait.
  struct Later {
    Impl* self;
    SoupServerMessage* msg;
    Reply reply;
    guint id = 0;
    gulong disconnected = 0;
    bool gone = false;  // the client went away while the answer waited
  };

  static Reply stoppedReply() { return Reply::json({{"detail", "The test server has stopped"}}, 503); }

  // Every waiting answer goes now, as 503, without asking its closures.
  void stop() {
    // Set first, so a request that arrives from here on gets the 503 in onRequest.
    stopped = true;
    // Moved to a local map, so nothing the loop calls can change the map being walked.
    auto waiting = std::move(pendingSources);
    pendingSources.clear();
    for (auto& [id, l] : waiting) {
      GSocket* socket = soup_server_message_get_socket(l->msg);
      // A client that has left gets no answer; its timer is still removed below.
      if (!l->gone && !(socket && g_socket_is_closed(socket))) {
        apply(l->msg, stoppedReply());
        soup_server_message_unpause(l->msg);
      }
      g_source_remove(id);  // deletes `l`
    }
  }

  Reply route(RecordedRequest& req) {
    if (failCount > 0) {
      // Used up by any request that gets here, even one that no route matches.
      --failCount;
      return failStatus == 0 ? Reply::dropped() : Reply::json({{"detail", "injected failure"}}, failStatus);
    }
    // From the back, so the newest wins among overlapping patterns too: a later "/farms/:id" hides
    // an earlier "/farms/new".
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
      if (it->method != req.method) continue;
      std::map<std::string, std::string> params;
      if (matchPattern(it->pattern, req.path, params)) {
        req.params = params;
        // onRequest logged its copy before the pattern was known, so the parameters are added
        // there too, before the handler runs and while the last entry is still this request.
        log.back().params = params;
        Reply reply = it->handler(req);
        return losingAnswer(req, std::move(reply));
      }
    }
    return Reply::json({{"detail", "Not Found"}}, 404);
  }

  // The handler ran; a request marked by loseAnswers loses what it said.
  Reply losingAnswer(const RecordedRequest& req, Reply reply) {
    // The first matching entry with a count left is used. With two entries of count 1 for one
    // pattern, the first request spends the first and the next request the second.
    for (auto& l : losing) {
      std::map<std::string, std::string> ignored;
      if (l.count <= 0 || l.method != req.method || !matchPattern(l.pattern, req.path, ignored)) continue;
      --l.count;
      if (l.how == LostAnswer::dropped) return Reply::dropped();
      Reply never;
      // A set heldUntil makes onRequest pause the message even with no delay; it then waits for
      // the client to leave or for stop.
      never.heldUntil = [] { return false; };  // until the client hangs up
      return never;
    }
    return reply;
  }

  // Only fills in the message: libsoup sends it when the request callback returns, or after an
  // unpause if it was paused.
  static void apply(SoupServerMessage* msg, const Reply& reply) {
    if (reply.drop) {
      // Takes the connection away from libsoup, so closing it ends the exchange with no status
      // line; the stream is then ours to release.
      GIOStream* stream = soup_server_message_steal_connection(msg);
      if (stream) {
        g_io_stream_close(stream, nullptr, nullptr);
        g_object_unref(stream);
      }
      return;
    }
    soup_server_message_set_status(msg, guint(reply.status), nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    // Appended, not replaced, so a name given twice, such as Set-Cookie, is sent twice.
    for (const auto& [name, value] : reply.headers.entries())
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (!reply.body.empty() || !reply.contentType.empty()) {
      soup_server_message_set_response(msg, reply.contentType.empty() ? nullptr : reply.contentType.c_str(),
                                       SOUP_MEMORY_COPY, reply.body.data(), reply.body.size());
    }
  }

  static void onRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    RecordedRequest req;
    req.method = soup_server_message_get_method(msg);
    req.path = path ? path : "/";
    GUri* uri = soup_server_message_get_uri(msg);
    if (const char* q = g_uri_get_query(uri)) req.query = q;
    req.queryParams = parseQuery(req.query);
    req.headers = collectHeaders(soup_server_message_get_request_headers(msg));
    SoupMessageBody* body = soup_server_message_get_request_body(msg);
    if (body) {
      // Joins the body's chunks into one block, which must be released; an empty body may have
      // null data.
      GBytes* bytes = soup_message_body_flatten(body);
      gsize size = 0;
      const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
      req.body.assign(data ? data : "", size);
      g_bytes_unref(bytes);
    }
    // Logged before any decision, so failed, unmatched and stopped requests show up in the log as
    // well.
    self->log.push_back(req);
    if (self->stopped) {
      apply(msg, stoppedReply());
      return;
    }
    Reply reply = self->route(req);
    if (reply.delay.count() <= 0 && !reply.heldUntil) {
      apply(msg, reply);
      return;
    }
    // Without the pause libsoup would send the unfilled response as soon as this callback returns.
    soup_server_message_pause(msg);
    auto* later = new Later{self, SOUP_SERVER_MESSAGE(g_object_ref(msg)), reply};
    // Only sets a flag; the timer does the cleaning up, so nothing is deleted in the middle of the
    // signal.
    later->disconnected =
        g_signal_connect_swapped(msg, "disconnected", G_CALLBACK(+[](Later* l) { l->gone = true; }), later);
    // With no delay the condition is asked every 5 ms. With a delay of 50 it is first asked after
    // 50 ms and then every 50 ms; without a condition the first tick answers.
    later->id = g_timeout_add_full(
        G_PRIORITY_DEFAULT, guint(reply.delay.count() > 0 ? reply.delay.count() : 5),
        [](gpointer p) -> gboolean {
          auto* l = static_cast<Later*>(p);
          // Gone too when the sweep closed the socket of a client that hung up.
          GSocket* socket = soup_server_message_get_socket(l->msg);
          const bool gone = l->gone || (socket && g_socket_is_closed(socket));
          // A client that has left ends the wait without another call to the test's closure.
          if (!gone && l->reply.heldUntil && !l->reply.heldUntil()) return G_SOURCE_CONTINUE;
          // Taken out before the answer is made, so stop and the destructor no longer find a timer
          // that is already ending.
          l->self->pendingSources.erase(l->id);
          if (!gone) {
            // Only what apply reads counts in the new reply; its own delay or condition is not
            // waited for.
            if (l->reply.madeWhenReleased) l->reply = l->reply.madeWhenReleased();
            apply(l->msg, l->reply);
            soup_server_message_unpause(l->msg);
          }
          return G_SOURCE_REMOVE;
        },
        later,
        [](gpointer p) {
          // Runs however the timer ends: by its own return, by stop or by the destructor. The
          // signal handler goes first because it points at this object.
          auto* l = static_cast<Later*>(p);
          g_signal_handler_disconnect(l->msg, l->disconnected);
          g_object_unref(l->msg);
          delete l;
        });
    self->pendingSources[later->id] = later;
  }

  static void onWebSocket(SoupServer*, SoupServerMessage* msg, const char* path, SoupWebsocketConnection* connection,
                          gpointer data) {
    auto* self = static_cast<Impl*>(data);
    // The WebSocket connection reads its socket itself from now on.
    GSocket* socket = soup_server_message_get_socket(msg);
    // Left in the list, the socket would go on being peeked at, and closed, by the sweep.
    std::erase_if(self->watched, [socket](const Watched& w) {
      if (w.socket != socket) return false;
      g_object_unref(w.socket);
      return true;
    });
    auto peer = std::make_unique<WebSocketPeer>();
    peer->path = path ? path : "";
    peer->handshakeHeaders = collectHeaders(soup_server_message_get_request_headers(msg));
    peer->impl = std::make_shared<WebSocketPeer::Impl>();
    peer->impl->connection = SOUP_WEBSOCKET_CONNECTION(g_object_ref(connection));
    // Decided once, at the handshake; a later acceptWebSockets does not change this peer.
    peer->impl->echo = self->echoFor(peer->path);
    WebSocketPeer* raw = peer.get();
    // Must be the same pointer as the handlers' data below, or the Impl destructor would not find
    // them.
    peer->impl->owner = raw;
    struct Ctx {
      static void message(SoupWebsocketConnection* c, gint type, GBytes* bytes, gpointer p) {
        auto* peer = static_cast<WebSocketPeer*>(p);
        // Binary frames are neither recorded nor echoed.
        if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
        gsize size = 0;
        const char* d = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        std::string text(d ? d : "", size);
        peer->received.push_back(text);
        if (peer->impl->echo) peer->send(text);
      }
      static void closed(SoupWebsocketConnection* c, gpointer p) {
        auto* peer = static_cast<WebSocketPeer*>(p);
        peer->closed = true;
        peer->closeCode = soup_websocket_connection_get_close_code(c);
      }
    };
    g_signal_connect_data(connection, "message", G_CALLBACK(Ctx::message), raw, nullptr, GConnectFlags(0));
    g_signal_connect_data(connection, "closed", G_CALLBACK(Ctx::closed), raw, nullptr, GConnectFlags(0));
    // Moving the unique_ptr leaves the peer itself in place, so the pointer given to the handlers
    // still holds.
    self->peers.push_back(std::move(peer));
  }

  // A handshake reaches this first; a status set here refuses the upgrade.
  static void onWebSocketRequest(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    RecordedRequest req;
    req.method = soup_server_message_get_method(msg);
    req.path = path ? path : "/";
    req.headers = collectHeaders(soup_server_message_get_request_headers(msg));
    // Refused handshakes are logged too, without query or body.
    self->log.push_back(req);
    if (self->refusals > 0) {
      --self->refusals;
      apply(msg, Reply::json({{"detail", "refused"}}, self->refusalStatus));
    }
  }
  int refusals = 0;
  int refusalStatus = 404;

  std::map<std::string, bool> echoByPrefix;
  bool echoFor(const std::string& path) const {
    for (const auto& [prefix, echo] : echoByPrefix)
      if (path.starts_with(prefix)) return echo;
    return false;
  }
};

FakeBackend::FakeBackend() : FakeBackend(Options{}) {}

// The steps build on each other: certificate, server, handlers, listening, and last the port,
// which is known only once the socket is bound.
FakeBackend::FakeBackend(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  GError* error = nullptr;
  if (options.https) {
    char* dir = g_dir_make_tmp("qh-fake-backend-XXXXXX", &error);
    if (!dir) throw std::runtime_error(std::string("cannot make a temp dir: ") + error->message);
    impl_->certDir = dir;
    g_free(dir);
    runOpenssl(impl_->certDir);
    GTlsCertificate* cert = g_tls_certificate_new_from_files((impl_->certDir + "/cert.pem").c_str(),
                                                             (impl_->certDir + "/key.pem").c_str(), &error);
    if (!cert) throw std::runtime_error(std::string("cannot load the test certificate: ") + error->message);
    impl_->server = soup_server_new("tls-certificate", cert, nullptr);
    g_object_unref(cert);
  } else {
    impl_->server = soup_server_new(nullptr, nullptr);
  }
  // A null path makes this the fallback for paths that have no handler of their own.
  soup_server_add_handler(impl_->server, nullptr, &Impl::onRequest, impl_.get(), nullptr);
  g_signal_connect(impl_->server, "request-started", G_CALLBACK(&Impl::onRequestStarted), impl_.get());
  auto flags = SoupServerListenOptions(options.https ? SOUP_SERVER_LISTEN_HTTPS : 0);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  // Port 0 lets the system pick a free one, so test programs running side by side do not collide.
  GSocketAddress* address = g_inet_socket_address_new(loopback, 0);
  g_object_unref(loopback);
  gboolean ok = soup_server_listen(impl_->server, address, flags, &error);
  g_object_unref(address);
  if (!ok) {
    std::string msg = error->message;
    g_error_free(error);
    throw std::runtime_error("fake backend cannot listen: " + msg);
  }
  GSList* uris = soup_server_get_uris(impl_->server);
  if (uris) impl_->port = g_uri_get_port(static_cast<GUri*>(uris->data));
  // Both the list and its URIs belong to the caller.
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

// The order matters: timers and signal handlers hold raw pointers into Impl, so they go while the
// server still exists. The certificate files go last, and before their directory, which must be
// empty to be removed.
FakeBackend::~FakeBackend() {
  // Removing a source deletes its Later but does not touch this map, so the loop can go on.
  for (const auto& [id, later] : impl_->pendingSources) g_source_remove(id);
  impl_->stopWatching();
  impl_->peers.clear();
  soup_server_disconnect(impl_->server);
  g_object_unref(impl_->server);
  if (!impl_->certDir.empty()) {
    g_remove((impl_->certDir + "/cert.pem").c_str());
    g_remove((impl_->certDir + "/key.pem").c_str());
    g_rmdir(impl_->certDir.c_str());
  }
}

std::string FakeBackend::baseUrl() const {
  return std::string(impl_->options.https ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}
std::string FakeBackend::wsBaseUrl() const {
  return std::string(impl_->options.https ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(impl_->port);
}
int FakeBackend::port() const { return impl_->port; }

void FakeBackend::on(const std::string& method, const std::string& pattern, Handler handler) {
  impl_->routes.push_back({method, pattern, std::move(handler)});
}

void FakeBackend::onJson(const std::string& method, const std::string& pattern, nlohmann::json body, int status) {
  // The body is captured by value, so every request gets the same answer whatever the caller does
  // with its own copy.
  on(method, pattern, [body, status](const RecordedRequest&) { return Reply::json(body, status); });
}

void FakeBackend::loseAnswers(const std::string& method, const std::string& pattern, int count, LostAnswer how) {
  impl_->losing.push_back({method, pattern, count, how});
}

void FakeBackend::stopServing() { impl_->stop(); }

void FakeBackend::failNext(int count, int status) {
  // Replaces what is left of an earlier call: failNext(2) followed by failNext(1) fails one
  // request.
  impl_->failCount = count;
  impl_->failStatus = status;
}

// The live log, not a copy: a reference to one of its entries may dangle once another request is
// logged.
const std::vector<RecordedRequest>& FakeBackend::requests() const { return impl_->log; }

std::vector<RecordedRequest> FakeBackend::requestsTo(const std::string& method, const std::string& path) const {
  std::vector<RecordedRequest> out;
  // Compares the exact decoded path, not a pattern: "/farms/7" finds requests, "/farms/:id" does
  // not match them.
  for (const auto& r : impl_->log)
    if (r.method == method && r.path == path) out.push_back(r);
  return out;
}

// Empties the log alone; handlers and pending failures stay.
void FakeBackend::clearRequests() { impl_->log.clear(); }

void FakeBackend::acceptWebSockets(const std::string& prefix, bool echo) {
  impl_->echoByPrefix[prefix] = echo;
  // Both handlers are needed: the plain one sees the handshake first, to log or refuse it, and the
  // other takes the upgraded connection. libsoup picks the handler with the longest matching path,
  // so requests under this prefix do not reach the routes set with on().
  soup_server_add_handler(impl_->server, prefix.c_str(), &Impl::onWebSocketRequest, impl_.get(), nullptr);
  soup_server_add_websocket_handler(impl_->server, prefix.c_str(), nullptr, nullptr, &Impl::onWebSocket, impl_.get(),
                                    nullptr);
}

void FakeBackend::refuseWebSockets(int count, int status) {
  impl_->refusals = count;
  impl_->refusalStatus = status;
}

// Counts every connection accepted so far, closed ones included.
size_t FakeBackend::webSocketCount() const { return impl_->peers.size(); }

// Indexes follow the order of acceptance, and one out of range throws std::out_of_range. The
// reference lasts as long as the backend.
WebSocketPeer& FakeBackend::webSocket(size_t index) { return *impl_->peers.at(index); }

}  // namespace testsupport
