/*
 * Runs HttpClient over local sockets against two kinds of server: FakeBackend, which records
 * requests and answers from registered handlers, and SilentServer, which accepts connections and
 * then stalls. A client call yields a task; runUntilComplete drives it on the main loop to its
 * answer, while failureOf drives one that must fail and hands back the HttpError for its kind,
 * status and message to be checked. Many tests also look at the recorded requests, so the number
 * and order of calls within a test matter.
 */
#include "platform/http/http_client.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/async/clock.h"
#include "engine/async/main_loop.h"
#include "tests/http/failure_of.h"
#include "tests/support/fake_backend.h"

namespace platform::http {
namespace {

using engine::runUntilComplete;
using engine::Task;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;
namespace fs = std::filesystem;

// Gives each test an empty directory under QH_TEST_TMP, or the system's temporary directory when
// that is unset. Old content is removed first because some tests compare the whole listing.
fs::path scratchDir(const std::string& name) {
  const char* root = std::getenv("QH_TEST_TMP");
  fs::path dir = fs::path(root ? root : fs::temp_directory_path().string()) / ("http_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Finds a port on which nothing listens: the kernel picks a free one, its number is read, and the
// socket is closed again, so a later connection to it is refused at once.
int unusedPort() {
  GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  // Port 0 asks the kernel to choose, so the real number is known only from the bound address,
  // which must be read before the socket is closed.
  GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
  g_socket_bind(socket, any, TRUE, nullptr);
  GSocketAddress* bound = g_socket_get_local_address(socket, nullptr);
  int port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_object_unref(bound);
  g_object_unref(any);
  g_object_unref(loopback);
  g_socket_close(socket, nullptr);
  g_object_unref(socket);
  return port;
}

// Accepts TCP connections and never reads or answers: handshakes, request
// bodies and answers all stall.
class SilentServer {
 public:
  SilentServer() : service_(g_socket_service_new()) {
    port_ = g_socket_listener_add_any_inet_port(G_SOCKET_LISTENER(service_), nullptr, nullptr);
    g_signal_connect(service_, "incoming",
                     G_CALLBACK(+[](GSocketService*, GSocketConnection* c, GObject*, gpointer self) -> gboolean {
                       // The service drops its own reference once the handler returns. Without
                       // this extra one the connection would close, and the client would see a
                       // connection error instead of a stall.
                       static_cast<SilentServer*>(self)->held_.push_back(G_SOCKET_CONNECTION(g_object_ref(c)));
                       // TRUE stops other handlers of the signal from running for this connection.
                       return TRUE;
                     }),
                     this);
    g_socket_service_start(service_);
  }
  // The signal handler holds a bare pointer to this object, so the service is stopped and its
  // listener closed before the held connections are released.
  ~SilentServer() {
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    for (auto* c : held_) g_object_unref(c);
    g_object_unref(service_);
  }
  // The same port serves for both schemes: nothing is ever answered, so "https" stalls in the
  // handshake and "http" after the connection is up.
  std::string url(const char* scheme) const { return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_); }

 private:
  GSocketService* service_;
  int port_ = 0;
  std::vector<GSocketConnection*> held_;
};

TEST(HttpTimeouts, EachPhaseHasItsOwnKind) {
  SilentServer silent;
  using std::chrono::milliseconds;

  // TLS never completes: the connection is not up yet.
  HttpClient tls({.baseUrl = silent.url("https"), .connectTimeout = milliseconds(300)});
  EXPECT_EQ(failureOf(tls.get("/x")).kind(), HttpErrorKind::ConnectTimeout);

  // Connected, but the server reads nothing of a body far larger than the
  // socket buffers.
  HttpClient plain({.baseUrl = silent.url("http")});
  Request upload = Request::post("/x", RawBody{Bytes(16u << 20, 'x')});
  // Both limits are 300 ms, so the reported kind, not the time taken, shows which phase ran out.
  // The kernel completes the TCP connection, so the connect limit is met and the send limit is
  // what expires.
  upload.connectTimeout = milliseconds(300);
  upload.sendTimeout = milliseconds(300);
  EXPECT_EQ(failureOf(plain.send(upload)).kind(), HttpErrorKind::SendTimeout);

  // A GET has no body to push out, so it is sent whole and the wait for the answer is the phase
  // that stalls.
  Request wait = Request::get("/x");
  wait.receiveTimeout = milliseconds(300);
  EXPECT_EQ(failureOf(plain.send(wait)).kind(), HttpErrorKind::ReceiveTimeout);
}

class HttpClientTest : public ::testing::Test {
 protected:
  FakeBackend server;
  // The base URL carries a path. Handlers are therefore registered with /api/v1 in front, while
  // requests name only what follows it.
  HttpClient client{
      {.baseUrl = server.baseUrl() + "/api/v1", .headers = {{"Accept", "application/json"}, {"X-Client", "tests"}}}};
};

TEST_F(HttpClientTest, JsonRoundTripWithDefaultHeadersAndEncodedQuery) {
  server.on("POST", "/api/v1/farms/:id/logs", [](const RecordedRequest& req) {
    auto body = req.json();
    // Echoing the body with the path parameter added lets one comparison of the answer check both
    // the sent JSON and the routing: farm "7" comes from /farms/7/logs.
    body["farm"] = req.param("id");
    return Reply::json(body, 201).header("X-Request-Id", "r-1");
  });
  Request req = Request::post("/farms/7/logs", nlohmann::json{{"eggs", 12}, {"notes", "ok"}});
  req.query = {{"q", "a b&c"}, {"page", "2"}};
  // Header names compare without regard to case, so this replaces the client's default X-Client
  // instead of adding a second one; getAll below must find one value.
  req.headers.set("x-client", "override");
  Response resp = runUntilComplete(client.send(req));

  EXPECT_EQ(resp.status, 201);
  EXPECT_EQ(resp.json(), (nlohmann::json{{"eggs", 12}, {"notes", "ok"}, {"farm", "7"}}));
  EXPECT_EQ(resp.headers.get("x-request-id"), "r-1");
  ASSERT_EQ(server.requests().size(), 1u);
  const auto& seen = server.requests()[0];
  // A space becomes %20, not a plus sign, and the ampersand inside the value becomes %26 so that
  // it cannot start a new parameter. The order of the pairs is kept.
  EXPECT_EQ(seen.query, "q=a%20b%26c&page=2");
  EXPECT_EQ(seen.queryParam("q"), "a b&c");
  EXPECT_EQ(seen.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(seen.headers.get("Accept"), "application/json");
  EXPECT_EQ(seen.headers.getAll("X-Client"), std::vector<std::string>{"override"});
}

TEST_F(HttpClientTest, ArrayAndRawBodies) {
  server.on("PUT", "/api/v1/echo", [](const RecordedRequest& req) {
    return Reply::bytes(req.body, req.headers.get("Content-Type").value_or(""));
  });
  Response array = runUntilComplete(client.put("/echo", nlohmann::json::array({1, "two", nullptr})));
  EXPECT_EQ(array.text(), R"([1,"two",null])");

  // The bytes 0 and 255 would be lost or altered if the body were handled as a C string or as
  // UTF-8 text on its way there and back.
  Response raw = runUntilComplete(client.put("/echo", RawBody{{0, 1, 2, 255}, "image/png"}));
  EXPECT_EQ(raw.body, (Bytes{0, 1, 2, 255}));
  EXPECT_EQ(raw.headers.get("Content-Type"), "image/png");
}

TEST_F(HttpClientTest, StatusOutsideTheAcceptedRangeFailsWithTheAnswer) {
  server.onJson("GET", "/api/v1/missing", {{"detail", "nope"}}, 404);
  HttpError e = failureOf(client.get("/missing"));
  EXPECT_EQ(e.kind(), HttpErrorKind::Status);
  EXPECT_EQ(e.status(), 404);
  // The rejected answer travels inside the error, so callers can still read the server's
  // explanation from it. ASSERT is needed because the next line dereferences it.
  ASSERT_TRUE(e.response());
  EXPECT_EQ(e.response()->json()["detail"], "nope");
  EXPECT_EQ(e.request().path, "/missing");

  // Injected failures come first, then the handlers answer again.
  server.failNext(2, 503);
  EXPECT_EQ(failureOf(client.get("/missing")).status(), 503);
  EXPECT_EQ(failureOf(client.get("/missing")).status(), 503);
  EXPECT_EQ(failureOf(client.get("/missing")).status(), 404);

  Request lenient = Request::get("/missing");
  // Replaces the default rule for which statuses count as success. As 404 < 500, the answer is
  // returned as a normal response and no error is thrown.
  lenient.validateStatus = [](int s) { return s < 500; };
  EXPECT_EQ(runUntilComplete(client.send(lenient)).status, 404);
}

TEST_F(HttpClientTest, ErrorMessagesNeverCarryCredentialsOrBodies) {
  server.onJson("POST", "/api/v1/auth/login", {{"detail", "secret-answer"}}, 401);
  Request req = Request::post("/auth/login", nlohmann::json{{"password", "hunter2"}});
  req.headers.set("Authorization", "Bearer tok-123");
  HttpError e = failureOf(client.send(req));
  std::string msg = e.what();
  EXPECT_NE(msg.find("401"), std::string::npos);
  // None of the request's header value, the request body or the answer's body may appear in the
  // text, since such messages tend to end up in logs.
  for (const char* secret : {"tok-123", "hunter2", "secret-answer"}) EXPECT_EQ(msg.find(secret), std::string::npos);

  // A value with a line break would smuggle in a header of its own.
  Request smuggle = Request::get("/me");
  smuggle.headers.set("Authorization", "Bearer tok-456\r\nX-Admin: yes");
  HttpError refused = failureOf(client.send(smuggle));
  EXPECT_EQ(refused.kind(), HttpErrorKind::Other);
  EXPECT_EQ(std::string(refused.what()).find("tok-456"), std::string::npos);
  // Only the login above was received: the request with the line break is refused before anything
  // is sent.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientTest, MultipartUploadSendsFieldsAndASafeFileName) {
  server.on("POST", "/api/v1/upload", [](const RecordedRequest&) { return Reply::json({{"ok", true}}); });
  MultipartForm form;
  form.fields = {{"caption", "hen house"}};
  // The quote, the carriage return and the line feed each become an underscore, which turns this
  // name into x_y__.jpg. Left alone, they would end the quoted file name or the header line.
  form.files.push_back({"file", "x\"y\r\n.jpg", "image/jpeg", {'J', 'P', 'G'}});
  Request req = Request::post("/upload", form);
  req.headers.set("Content-Type", "multipart/form-data");  // no boundary: must be replaced
  runUntilComplete(client.send(req));

  const auto& seen = server.requests().at(0);
  auto type = seen.headers.get("Content-Type").value_or("");
  EXPECT_TRUE(type.starts_with("multipart/form-data; boundary=")) << type;
  EXPECT_NE(seen.body.find("filename=\"x_y__.jpg\""), std::string::npos) << seen.body;
  EXPECT_EQ(seen.body.find("x\"y"), std::string::npos);
  EXPECT_NE(seen.body.find("name=\"caption\"\r\n\r\nhen house"), std::string::npos);
  EXPECT_NE(seen.body.find("Content-Type: image/jpeg\r\n\r\nJPG"), std::string::npos);
}

TEST_F(HttpClientTest, DownloadToFileReportsProgressAndKeepsHeaders) {
  std::string payload(300 * 1024, 'z');
  // The handler refers to payload rather than copying it, so payload must outlive the download.
  server.on("GET", "/api/v1/pack",
            [&](const RecordedRequest&) { return Reply::bytes(payload).header("X-Checksum", "abc"); });
  auto dir = scratchDir("download");
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  Response resp = runUntilComplete(
      client.download(Request::get("/pack"), (dir / "pack.bin").string(),
                      [&](std::int64_t got, std::int64_t total) { progress.emplace_back(got, total); }));
  EXPECT_EQ(resp.status, 200);
  EXPECT_EQ(resp.headers.get("X-Checksum"), "abc");
  // The content went to the file, so the response holds only status and headers.
  EXPECT_TRUE(resp.body.empty());
  EXPECT_EQ(fs::file_size(dir / "pack.bin"), payload.size());
  ASSERT_FALSE(progress.empty());
  // The last report must have both numbers equal to the full 307200 bytes, so a progress bar ends
  // at its maximum.
  EXPECT_EQ(progress.back(), std::make_pair(std::int64_t(payload.size()), std::int64_t(payload.size())));
  // One entry in the directory means the temporary file was renamed to the target, not copied and
  // left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(HttpClientTest, CancelledOrRejectedDownloadLeavesNoFile) {
  server.on("GET", "/api/v1/pack", [](const RecordedRequest&) { return Reply::bytes(std::string(2 << 20, 'z')); });
  server.onJson("GET", "/api/v1/gone", {{"detail", "gone"}}, 410);
  auto dir = scratchDir("cancelled");
  { std::ofstream(dir / "old.bin") << "previous"; }

  Request req = Request::get("/pack");
  // The copy shares its state with the token inside the request, so cancelling it from the
  // progress callback, while data is arriving, stops the download.
  CancelToken token = req.cancelToken;
  HttpError cancelled =
      failureOf(client.download(req, (dir / "old.bin").string(), [&](std::int64_t, std::int64_t) { token.cancel(); }));
  EXPECT_EQ(cancelled.kind(), HttpErrorKind::Cancelled);

  // For a rejected status the body is kept in the error's response and not written to the target.
  HttpError rejected = failureOf(client.download(Request::get("/gone"), (dir / "new.bin").string()));
  EXPECT_EQ(rejected.status(), 410);
  EXPECT_EQ(rejected.response()->json()["detail"], "gone");

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Neither new.bin nor a temporary file may remain, and old.bin must still have its former
  // content: a download replaces its target only once complete.
  EXPECT_EQ(names, std::vector<std::string>{"old.bin"});
  std::ifstream in(dir / "old.bin");
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "previous");
}

TEST_F(HttpClientTest, FailureKinds) {
  server.on("GET", "/api/v1/slow", [](const RecordedRequest&) {
    return Reply::json({{"late", true}}).after(std::chrono::milliseconds(1500));
  });
  server.on("GET", "/api/v1/drop", [](const RecordedRequest&) { return Reply::dropped(); });

  Request slow = Request::get("/slow");
  slow.receiveTimeout = std::chrono::milliseconds(200);
  EXPECT_EQ(failureOf(client.send(slow)).kind(), HttpErrorKind::ReceiveTimeout);

  // The port was free a moment ago, so the connection is refused, which is reported as Connection
  // and not as a time-out.
  HttpClient refused({.baseUrl = "http://127.0.0.1:" + std::to_string(unusedPort())});
  EXPECT_EQ(failureOf(refused.get("/x")).kind(), HttpErrorKind::Connection);

  EXPECT_EQ(failureOf(client.get("/drop")).kind(), HttpErrorKind::Connection);
  // A status of 0 makes the server fail the request without an HTTP answer. That is why /missing,
  // which has no handler here, gives a connection error and not a 404.
  server.failNext(1, 0);
  EXPECT_EQ(failureOf(client.get("/missing")).kind(), HttpErrorKind::Connection);

  Request early = Request::get("/slow");
  // Cancelled before it is sent: the failure must still come out as Cancelled when the task is
  // run.
  early.cancelToken.cancel();
  EXPECT_EQ(failureOf(client.send(early)).kind(), HttpErrorKind::Cancelled);

  Request midway = Request::get("/slow");
  auto task = client.send(midway);
  // Waits for the fourth recorded request before cancelling, so that the cancel meets a request
  // under way. The handler's delay of 1500 ms leaves time for it.
  engine::iterateUntil([&] { return server.requests().size() >= 4; });
  midway.cancelToken.cancel();
  EXPECT_EQ(failureOf(std::move(task)).kind(), HttpErrorKind::Cancelled);
}

TEST_F(HttpClientTest, ErrorInterceptorRetriesOnceWithAFreshToken) {
  // The handler reads this variable by reference, so changing it later changes which token the
  // server accepts.
  std::string validToken = "fresh";
  server.on("GET", "/api/v1/me", [&](const RecordedRequest& req) {
    if (req.headers.get("Authorization") == "Bearer " + validToken) return Reply::json({{"id", 1}});
    return Reply::json({{"detail", "expired"}}, 401);
  });
  std::string token = "stale";
  int refreshes = 0;
  std::vector<int> answered;
  client.addInterceptor({
      .onRequest = [&](Request req) -> Task<Request> {
        auto upkeep = engine::Clock::current().delay(std::chrono::milliseconds(1));  // a real suspension
        co_await upkeep;
        req.headers.set("Authorization", "Bearer " + token);
        co_return req;
      },
      .onResponse = [&](Response resp) -> Task<Response> {
        answered.push_back(resp.status);
        resp.headers.set("X-Seen", "yes");
        co_return resp;
      },
      .onError = [&](HttpError e) -> Task<std::optional<Request>> {
        // Returning no request lets the failure pass on to the caller; returning one asks the
        // client to send it again.
        if (e.status() != 401) co_return std::nullopt;
        ++refreshes;
        token = "fresh";
        // The repeat goes through onRequest again, which puts the new token in the header. So the
        // first call sends "stale", gets 401, then sends "fresh" and gets 200, with one refresh.
        co_return e.request();
      },
  });
  Response ok = runUntilComplete(client.get("/me"));
  EXPECT_EQ(ok.json()["id"], 1);
  EXPECT_EQ(ok.headers.get("X-Seen"), "yes");
  EXPECT_EQ(answered, std::vector<int>{200});  // a rejected answer never reaches onResponse
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].headers.get("Authorization"), "Bearer fresh");

  // A server that keeps refusing gets exactly one repeat, then the failure.
  validToken = "never";
  server.clearRequests();
  HttpError e = failureOf(client.get("/me"));
  EXPECT_EQ(e.status(), 401);
  // Attempts count from 0, so 1 marks the repeat. The interceptor would ask for another after each
  // 401; the client's own limit ends the loop.
  EXPECT_EQ(e.request().attempt, 1);
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpsTest, SelfSignedCertificateFailsVerification) {
  FakeBackend server({.https = true});
  server.onJson("GET", "/x", {{"ok", true}});
  HttpClient client({.baseUrl = server.baseUrl()});
  HttpError e = failureOf(client.get("/x"));
  EXPECT_EQ(e.kind(), HttpErrorKind::BadCertificate) << e.what();
  // Verification fails in the handshake, before the request is sent, so no header or body reaches
  // the unverified server.
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace platform::http
