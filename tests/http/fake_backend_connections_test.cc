// The fake back end lets go of a connection once its client has hung up, so
// a test program that makes thousands of requests does not pile up sockets
// (and file descriptors) the server side never closed.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/async/main_loop.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "tests/support/fake_backend.h"

namespace {

using platform::http::HttpClient;
using testsupport::FakeBackend;
using testsupport::Reply;
using namespace std::chrono_literals;

// TCP sockets whose local end is `port` on 127.0.0.1, other than the
// listening one, that a process still holds (a closed one waiting out its
// TIME_WAIT has no inode): the server's side of its connections.
int serverSideConnections(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // heading
  int count = 0;
  char wanted[16];
  std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeouts, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeouts >> inode;
    if (local == wanted && state != "0A" && inode != "0") ++count;  // 0A: LISTEN
  }
  return count;
}

// Lets the loop see what the peers did, for at most `limit`.
void settle(const std::function<bool()>& done, std::chrono::milliseconds limit = 2s) {
  try {
    engine::iterateUntil(done, limit);
  } catch (...) {
    // Out of time: the caller's expectation tells what was left.
  }
}

constexpr int kClients = 300;

TEST(FakeBackendConnections, ClosesWhatItsClientsHungUp) {
  FakeBackend server;
  server.onJson("GET", "/ping", {{"ok", true}});
  server.on("GET", "/slow", [](const auto&) { return Reply::json({{"ok", true}}).after(5ms); });
  server.on("POST", "/drop", [](const auto&) { return Reply::dropped(); });

  for (int i = 0; i < kClients; ++i) {
    auto client = std::make_unique<HttpClient>(platform::http::HttpClientOptions{.baseUrl = server.baseUrl()});
    // Keep-alive reuse of one connection, a delayed answer, and (now and
    // then) an answer the server drops.
    EXPECT_EQ(engine::runUntilComplete(client->get("/ping")).status, 200);
    EXPECT_EQ(engine::runUntilComplete(client->get("/slow")).status, 200);
    if (i % 50 == 0) {
      EXPECT_ANY_THROW(engine::runUntilComplete(client->post("/drop")));
    }
  }
  // The server sees each hang-up on its own loop turn: on a loaded machine,
  // under the sanitizers, that can take seconds; a met condition ends the wait.
  settle([&] { return serverSideConnections(server.port()) == 0; }, 15s);
  EXPECT_EQ(serverSideConnections(server.port()), 0);
  EXPECT_GE(server.requests().size(), size_t(2 * kClients));
}

// A client gone while its delayed answer waits: the answer is dropped and
// the connection released, and the server still answers the next client.
TEST(FakeBackendConnections, DropsADelayedAnswerForAGoneClient) {
  FakeBackend server;
  server.on("GET", "/slow", [](const auto&) { return Reply::json({{"ok", true}}).after(200ms); });
  server.onJson("GET", "/ping", {{"ok", true}});
  for (int i = 0; i < 20; ++i) {
    auto client = std::make_unique<HttpClient>(platform::http::HttpClientOptions{.baseUrl = server.baseUrl()});
    auto request = platform::http::Request::get("/slow");
    auto cancel = request.cancelToken;
    auto waiting = client->send(request);
    settle([&] { return server.requests().size() >= size_t(2 * i + 1); });
    cancel.cancel();  // the client hangs up while the answer waits
    EXPECT_ANY_THROW(engine::runUntilComplete(waiting));
    client.reset();
    HttpClient next({.baseUrl = server.baseUrl()});
    EXPECT_EQ(engine::runUntilComplete(next.get("/ping")).status, 200);
  }
  settle([] { return false; }, 300ms);  // every delayed answer falls due
  HttpClient last({.baseUrl = server.baseUrl()});
  EXPECT_EQ(engine::runUntilComplete(last.get("/ping")).status, 200);
  settle([&] { return serverSideConnections(server.port()) == 1; }, 15s);
  EXPECT_EQ(serverSideConnections(server.port()), 1);  // the last client's, still open
}

}  // namespace

// A create the server stores and whose answer it then loses: the handler
// runs every time, the client hears nothing back (at once when the
// connection is closed, at its time-out when the server stays silent), and
// the request after the marked ones is answered as usual.
TEST(FakeBackendConnections, StoresACreateAndLosesItsAnswer) {
  FakeBackend server;
  int stored = 0;
  server.on("POST", "/items/:group", [&](const auto&) { return Reply::json({{"id", ++stored}}, 201); });
  server.loseAnswers("POST", "/items/:group", 1);
  server.loseAnswers("POST", "/items/:group", 1, FakeBackend::LostAnswer::timedOut);
  HttpClient client({.baseUrl = server.baseUrl(), .receiveTimeout = 300ms});
  auto kindOf = [&](const char* path) {
    try {
      engine::runUntilComplete(client.post(path, nlohmann::json{{"name", "Eggs"}}));
    } catch (const platform::http::HttpError& e) {
      return e.kind();
    }
    return platform::http::HttpErrorKind::Other;
  };
  EXPECT_EQ(kindOf("/items/1"), platform::http::HttpErrorKind::Connection);
  EXPECT_EQ(kindOf("/items/2"), platform::http::HttpErrorKind::ReceiveTimeout);
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(engine::runUntilComplete(client.post("/items/3", nlohmann::json{{"name", "Eggs"}})).status, 201);
  EXPECT_EQ(stored, 3);
}

// At a test's end the server stops: what its handlers and held answers use
// may be gone by then (a fixture destroyed before the server, the test's own
// locals), so neither is asked anything again, and the client still hears
// an answer to what it had on the way.
TEST(FakeBackendConnections, AStoppedServerAnswersWithoutAskingItsHandlers) {
  FakeBackend server;
  bool over = false;  // from here on, what the closures use is gone
  auto used = [&] {
    if (over) ADD_FAILURE() << "a closure of the test ran after the server stopped";
  };
  server.on("GET", "/held", [&](const auto&) {
    used();
    Reply reply = Reply::json({{"ok", true}}).until([&] {
      used();
      return false;
    });
    reply.madeWhenReleased = [&] {
      used();
      return Reply::json({{"ok", true}});
    };
    return reply;
  });
  server.on("GET", "/ping", [&](const auto&) {
    used();
    return Reply::json({{"ok", true}});
  });
  HttpClient client({.baseUrl = server.baseUrl()});
  auto status = [](engine::Task<platform::http::Response>& answer) {
    try {
      return engine::runUntilComplete(answer, 5s).status;
    } catch (const platform::http::HttpError& e) {
      return e.response() ? e.response()->status : -1;
    }
  };
  auto held = client.get("/held");
  settle([&] { return server.requests().size() == 1; });
  settle([] { return false; }, 30ms);  // the held answer is asked a few times
  over = true;
  server.stopServing();
  EXPECT_EQ(status(held), 503);
  auto later = client.get("/ping");
  EXPECT_EQ(status(later), 503);
  EXPECT_EQ(server.requests().size(), 2u);
}
