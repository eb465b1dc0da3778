// Requests held up by a slow endpoint must not fail or stall the others:
// the connect time-out covers making a connection, not waiting for a free one.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/async/main_loop.h"
#include "platform/http/http_client.h"
#include "tests/http/failure_of.h"
#include "tests/support/fake_backend.h"

namespace platform::http {
namespace {

using engine::runUntilComplete;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;
using namespace std::chrono_literals;

class ConnectionLimitsTest : public ::testing::Test {
 protected:
  // Starts `count` requests to "/held" and waits until the server has them all.
  void holdRequests(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      Request req = Request::get("/held");
      cancels.push_back(req.cancelToken);
      held.push_back(client.send(req));
    }
    engine::iterateUntil([&] { return server.requests().size() >= count; }, 5s);
  }
  ~ConnectionLimitsTest() override {
    for (auto& c : cancels) c.cancel();
    for (auto& task : held) {
      try {
        runUntilComplete(task);
      } catch (const HttpError&) {
      }
    }
  }

  FakeBackend server;
  HttpClient client{{.baseUrl = server.baseUrl(), .connectTimeout = 400ms}};
  std::vector<CancelToken> cancels;
  std::vector<engine::Task<Response>> held;
};

TEST_F(ConnectionLimitsTest, AQuickRequestIsAnsweredWhileSixAreHeldBySlowOnes) {
  server.on("GET", "/held", [](const RecordedRequest&) { return Reply::json({{"late", true}}).after(20s); });
  server.onJson("GET", "/quick", {{"ok", true}});
  holdRequests(6);
  Response quick = runUntilComplete(client.get("/quick"));
  EXPECT_EQ(quick.status, 200);
  EXPECT_EQ(quick.json()["ok"], true);
}

TEST_F(ConnectionLimitsTest, WaitingForAFreeConnectionIsNoConnectTimeOut) {
  server.on("GET", "/held", [](const RecordedRequest&) { return Reply::json({{"late", true}}).after(1200ms); });
  server.onJson("GET", "/quick", {{"ok", true}});
  holdRequests(kMaxConnectionsPerHost);
  // Queued behind every connection the host may have: it waits well past its
  // connect time-out, then is sent on the first connection that comes free.
  Response quick = runUntilComplete(client.get("/quick"));
  EXPECT_EQ(quick.status, 200);
}

}  // namespace
}  // namespace platform::http
