#pragma once
// FakeBackend: a real HTTP (or HTTPS) server on 127.0.0.1 with a free port,
// served by the test process's own GLib main loop. Tests register handlers per
// method and path pattern, read the log of requests, and drive WebSocket peers.
//
//   testsupport::FakeBackend server;
//   server.on("GET", "/api/v1/farms/:id", [](const auto& req) {
//     return testsupport::Reply::json({{"id", req.param("id")}});
//   });
//   platform::http::HttpClient client({.baseUrl = server.baseUrl() + "/api/v1"});
//   ... engine::runUntilComplete(client.get("/farms/7")) ...
//   EXPECT_EQ(server.requests().size(), 1u);
//
// Delays are in real time (the server ignores engine::Clock, so a test may
// install a FakeClock for the code under test). Unmatched requests get 404
// with {"detail": "Not Found"}.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http/headers.h"

namespace testsupport {

using Headers = platform::http::Headers;

struct RecordedRequest {
  std::string method;
  std::string path;                                              // decoded, without the query
  std::string query;                                             // as sent (still percent-encoded), without "?"
  std::vector<std::pair<std::string, std::string>> queryParams;  // decoded
  Headers headers;
  std::string body;
  std::map<std::string, std::string> params;  // the pattern's :params

  std::optional<std::string> queryParam(const std::string& name) const;
  std::string param(const std::string& name) const;
  nlohmann::json json() const;  // the body parsed (throws when not JSON)
};

struct Reply {
  int status = 200;
  Headers headers;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0};  // before the answer is sent
  bool drop = false;                   // close the connection without an answer
  // The answer waits (after `delay`) until this says true, asked every
  // `delay` or every 5 ms: a server still at work on the request.
  std::function<bool()> heldUntil;
  // For a held answer: the answer made when it goes (what a long poll finds
  // by then), replacing the rest of this one.
  std::function<Reply()> madeWhenReleased;

  static Reply json(const nlohmann::json& value, int status = 200);
  static Reply bytes(std::string body, std::string contentType = "application/octet-stream", int status = 200);
  static Reply text(std::string body, int status = 200);
  static Reply withStatus(int status);
  static Reply dropped();
  Reply& after(std::chrono::milliseconds d) {
    delay = d;
    return *this;
  }
  Reply& until(std::function<bool()> ready) {
    heldUntil = std::move(ready);
    return *this;
  }
  Reply& header(std::string name, std::string value) {
    headers.add(std::move(name), std::move(value));
    return *this;
  }
};

using Handler = std::function<Reply(const RecordedRequest&)>;

// One accepted WebSocket connection, seen from the server.
class WebSocketPeer {
 public:
  std::string path;
  Headers handshakeHeaders;
  std::vector<std::string> received;  // text frames from the client
  bool closed = false;
  int closeCode = 0;  // the code the client sent, once closed

  void send(const std::string& text);
  void close(int code, const std::string& reason);
  // Cuts the connection without a closing handshake (the client sees 1006).
  void drop();

  struct Impl;
  std::shared_ptr<Impl> impl;
};

class FakeBackend {
 public:
  struct Options {
    bool https = false;  // self-signed certificate for 127.0.0.1, made at start
  };
  FakeBackend();
  explicit FakeBackend(Options options);
  ~FakeBackend();
  FakeBackend(const FakeBackend&) = delete;
  FakeBackend& operator=(const FakeBackend&) = delete;

  // "http://127.0.0.1:<port>" (or https), without a trailing slash.
  std::string baseUrl() const;
  // "ws://127.0.0.1:<port>" (or wss).
  std::string wsBaseUrl() const;
  int port() const;

  // Pattern segments starting with ':' match any one segment. Later handlers
  // for the same method and pattern replace earlier ones.
  void on(const std::string& method, const std::string& pattern, Handler handler);
  void onJson(const std::string& method, const std::string& pattern, nlohmann::json body, int status = 200);
  // The next `count` requests get `status` (0: the connection is dropped)
  // before any handler sees them.
  void failNext(int count, int status = 500);
  // How an answer is lost once its handler ran: the connection is closed, or
  // the server never answers until the client gives up (its time-out).
  enum class LostAnswer { dropped, timedOut };
  // The next `count` requests of `method` to `pattern` (matched as by `on`)
  // reach their handler as usual, so a create is stored, and then lose
  // their answer.
  void loseAnswers(const std::string& method, const std::string& pattern, int count = 1,
                   LostAnswer how = LostAnswer::dropped);

  // The end of a test: from now on no handler runs and no held answer asks
  // its closures anything; every request, new or held, is answered 503. The
  // handlers may use what the test (or a fixture destroyed before the
  // server) has already let go, while the client still has requests on the
  // way as it shuts down.
  void stopServing();

  const std::vector<RecordedRequest>& requests() const;
  std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const;
  void clearRequests();

  // Accepts WebSocket handshakes for paths under `prefix`; `echo` sends every
  // text frame back to its sender.
  void acceptWebSockets(const std::string& prefix, bool echo = false);
  size_t webSocketCount() const;
  WebSocketPeer& webSocket(size_t index);
  // The next `count` handshakes under an accepted prefix are answered with
  // `status` (404, 401 …) instead of being upgraded; they are logged as
  // requests, as every handshake is.
  void refuseWebSockets(int count, int status);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
