/*
 * Drives the WebSocket client against a fake server on this machine: the handshake, frames both
 * ways, a close from either side and the ways an opening can fail. A test starts a connection or a
 * frame, then runs the main loop until the callbacks or the server's record show the outcome. The
 * fixture opens sockets that must succeed, while `failureOf` turns a failed opening into a value
 * whose kind can be checked.
 */
#include "platform/websocket/web_socket.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>

#include "engine/async/main_loop.h"
#include "tests/support/fake_backend.h"

namespace platform::websocket {
namespace {

using engine::iterateUntil;
using engine::runUntilComplete;
using testsupport::FakeBackend;
using namespace std::chrono_literals;

// An opening that succeeds is recorded as a failure, and the `Other` error returned then lets the
// caller's checks run on. Only a `WebSocketError` is caught.
WebSocketError failureOf(engine::Task<std::unique_ptr<WebSocket>> task) {
  try {
    runUntilComplete(task);
  } catch (const WebSocketError& e) {
    return e;
  }
  ADD_FAILURE() << "connected";
  return WebSocketError(WebSocketErrorKind::Other, "");
}

class WebSocketTest : public ::testing::Test {
 protected:
  // The sockets are opened on longer paths such as `/api/v1/chat/ws/5/9`, so the path given here
  // serves what lies below it too. With echo on, a frame sent by the client also comes back to it.
  WebSocketTest() { server.acceptWebSockets("/api/v1/chat/ws", /*echo=*/true); }
  std::unique_ptr<WebSocket> open(platform::http::Headers headers = {}) {
    return runUntilComplete(WebSocket::connect(server.wsBaseUrl() + "/api/v1/chat/ws/5/9",
                                               {.headers = std::move(headers), .connectTimeout = 2s}));
  }
  FakeBackend server;
};

TEST_F(WebSocketTest, HandshakeCarriesHeadersAndFramesGoBothWays) {
  auto socket = open({{"Authorization", "Bearer tok"}});
  std::vector<std::string> received;
  socket->onMessage([&](const std::string& text) { received.push_back(text); });
  // Asserted before `webSocket(0)` is used, which needs a connection to exist.
  ASSERT_EQ(server.webSocketCount(), 1u);
  auto& peer = server.webSocket(0);
  EXPECT_EQ(peer.path, "/api/v1/chat/ws/5/9");
  // Sent as `Authorization` and looked up in lower case, as header names ignore case.
  EXPECT_EQ(peer.handshakeHeaders.get("authorization"), "Bearer tok");

  socket->send(R"({"type":"typing","is_typing":true})");
  peer.send(R"({"type":"seen","message_id":3})");
  iterateUntil([&] { return received.size() == 2; });
  EXPECT_EQ(peer.received, std::vector<std::string>{R"({"type":"typing","is_typing":true})"});
  EXPECT_EQ(received[0], R"({"type":"seen","message_id":3})");      // the server's own frame first
  EXPECT_EQ(received[1], R"({"type":"typing","is_typing":true})");  // then the echo
}

TEST_F(WebSocketTest, ServerCloseIsReportedWithItsCode) {
  auto socket = open();
  // Empty until the callback has run, so it serves as the signal to wait for as well as the
  // result.
  std::optional<std::pair<int, std::string>> closed;
  socket->onClosed([&](int code, const std::string& reason) { closed.emplace(code, reason); });
  // Codes from 4000 to 4999 are left to applications, so 4001 has to come through unchanged.
  server.webSocket(0).close(4001, "room gone");
  iterateUntil([&] { return closed.has_value(); });
  EXPECT_EQ(closed->first, 4001);
  EXPECT_EQ(closed->second, "room gone");
  EXPECT_FALSE(socket->isOpen());
  EXPECT_THROW(socket->send("x"), WebSocketError);
}

TEST_F(WebSocketTest, ClientCloseReachesTheServer) {
  auto socket = open();
  bool closed = false;
  socket->onClosed([&](int, const std::string&) { closed = true; });
  socket->close(1000, "bye");
  // Waits for both ends, since the code is read from the server's side.
  iterateUntil([&] { return closed && server.webSocket(0).closed; });
  EXPECT_EQ(server.webSocket(0).closeCode, 1000);
}

TEST_F(WebSocketTest, FailedOpenings) {
  // Nobody listens on the port any more.
  int port;
  {
    FakeBackend gone;
    // The port was free a moment ago and its server is gone at the end of the block, so a
    // connection there is refused.
    port = gone.port();
  }
  auto started = std::chrono::steady_clock::now();
  auto refused = failureOf(WebSocket::connect("ws://127.0.0.1:" + std::to_string(port) + "/x", {.connectTimeout = 2s}));
  EXPECT_EQ(refused.kind(), WebSocketErrorKind::Connection);
  // Finishing within the 2 s limit shows that the refusal itself was reported and not the
  // time-out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);

  // A path that is no WebSocket endpoint answers the handshake with 404.
  auto notSocket = failureOf(WebSocket::connect(server.wsBaseUrl() + "/api/v1/other", {.connectTimeout = 2s}));
  EXPECT_EQ(notSocket.kind(), WebSocketErrorKind::Handshake);
  EXPECT_EQ(notSocket.status(), 404);

  // A handshake that never gets an answer runs into the time-out.
  server.on("GET", "/api/v1/stuck",
            [](const testsupport::RecordedRequest&) { return testsupport::Reply::withStatus(200).after(3s); });
  // The answer is held back for 3 s and the client waits 200 ms, so the time-out comes first.
  auto stuck = failureOf(WebSocket::connect(server.wsBaseUrl() + "/api/v1/stuck", {.connectTimeout = 200ms}));
  EXPECT_EQ(stuck.kind(), WebSocketErrorKind::Timeout);

  FakeBackend tls({.https = true});
  tls.acceptWebSockets("/ws");
  auto untrusted = failureOf(WebSocket::connect(tls.wsBaseUrl() + "/ws", {.connectTimeout = 2s}));
  EXPECT_EQ(untrusted.kind(), WebSocketErrorKind::BadCertificate) << untrusted.what();
  // The certificate is turned down before the upgrade, so the server never counts a socket.
  EXPECT_EQ(tls.webSocketCount(), 0u);
}

}  // namespace
}  // namespace platform::websocket
