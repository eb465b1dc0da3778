/*
 * Drives an ApiClient against a FakeBackend and checks what reaches the server, what comes back to
 * the caller and which tokens remain stored. A typical test signs in with chosen lifetimes,
 * registers replies, runs the request's coroutine to its end and then reads the server's record of
 * requests. Tokens pass through the static TokenStorage, so the fixture installs a fresh in-memory
 * store there before any token is saved. Later tables check how formatApiError turns errors into
 * text, and a last test sends events through EngagementService over the same client.
 */
#include <gtest/gtest.h>

#include <glib.h>

#include <fstream>

#include "core/network/api_client.h"
#include "core/network/format_api_error.h"
#include "core/storage/token_storage.h"
#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "memory_stores.h"
#include "tests/support/failing_resolver.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fault_server.h"

namespace hub {
namespace {

using namespace std::chrono_literals;
using engine::runUntilComplete;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

class ApiClientTest : public ::testing::Test {
 protected:
  engine::FakeClock clock;
  // Members are built in declaration order and destroyed in reverse. The fake clock is therefore
  // in force before the server and client exist, and the client is gone before the server it talks
  // to.
  engine::FakeClock::Scope scope{clock};
  std::shared_ptr<test_support::MemorySecrets> secrets = std::make_shared<test_support::MemorySecrets>();
  FakeBackend server;
  std::unique_ptr<ApiClient> api;
  int sessionCleared = 0;

  void SetUp() override {
    TokenStorage::use(secrets, nullptr);
    api = std::make_unique<ApiClient>(server.baseUrl());
    // The handler captures the fixture, which owns the client. The counter lets tests tell a
    // session cleared once from one cleared twice.
    api->setSessionClearedHandler([this] { ++sessionCleared; });
  }

  // The first lifetime is in seconds, the second in days. The save is run to its end here, so a
  // request made next finds the tokens. Tests compare against the literals "old-access" and
  // "old-refresh".
  void signIn(std::int64_t accessLifetime, std::int64_t sessionDays = 30) {
    runUntilComplete(TokenStorage::saveTokens("old-access", accessLifetime, "old-refresh", sessionDays, true));
  }

  // Answers the refresh with a new pair of tokens.
  void acceptRefresh() {
    // The checks inside the handler run on each refresh: the body must hold exactly the stored
    // refresh token, and the expired bearer must not travel with it. Note that expires_in is sent
    // as text, not as a number.
    server.on("POST", "/api/v1/auth/refresh", [](const RecordedRequest& r) {
      EXPECT_EQ(r.json(), (nlohmann::json{{"refresh_token", "old-refresh"}}));
      EXPECT_FALSE(r.headers.contains("Authorization"));
      return Reply::json({{"access_token", "new-access"}, {"refresh_token", "new-refresh"}, {"expires_in", "3600"}});
    });
  }

  size_t refreshCount() const { return server.requestsTo("POST", "/api/v1/auth/refresh").size(); }

  // True only when both tokens are absent. A false result therefore proves that at least one is
  // left, not that both are.
  bool storedTokensGone() {
    TokenStorage::use(secrets, nullptr);  // read through to the store, not the caches
    return !runUntilComplete(TokenStorage::getAccessToken()) && !runUntilComplete(TokenStorage::getRefreshToken());
  }

  // Runs a request to its end; the error when it failed.
  std::optional<ApiRequestError> failure(engine::Task<ApiResponse> task) {
    // Only ApiRequestError becomes a return value. Any other exception leaves this helper and
    // fails the test, so a wrong error type cannot pass as an expected failure.
    try {
      runUntilComplete(task);
      return std::nullopt;
    } catch (const ApiRequestError& e) {
      return e;
    }
  }
};

TEST_F(ApiClientTest, TenConcurrentRequestsNearExpiryShareOneRefresh) {
  signIn(100);  // 100 s left: within the 300 s margin
  acceptRefresh();
  server.onJson("GET", "/api/v1/farmers/farms", nlohmann::json::array());
  // The tasks are collected first and awaited afterwards. Awaiting each one inside the first loop
  // would run them one after another, and the single refresh would then say nothing about sharing.
  std::vector<engine::Task<ApiResponse>> tasks;
  for (int i = 0; i < 10; ++i) tasks.push_back(api->get("/farmers/farms"));
  for (auto& t : tasks) EXPECT_EQ(runUntilComplete(t).statusCode, 200);

  EXPECT_EQ(refreshCount(), 1u);
  auto gets = server.requestsTo("GET", "/api/v1/farmers/farms");
  ASSERT_EQ(gets.size(), 10u);
  // The new bearer on all ten requests shows that none slipped out with the old token while the
  // refresh was under way.
  for (const auto& r : gets) EXPECT_EQ(r.headers.get("Authorization"), "Bearer new-access");
  EXPECT_EQ(secrets->values.at("refresh_token"), "new-refresh");
}

TEST_F(ApiClientTest, JsonHeadersAndBaseAddress) {
  // An hour left is well outside the 300 s margin, so the request goes out without a refresh, as
  // the last check confirms.
  signIn(3600);
  server.onJson("POST", "/api/v1/farmers/farms", {{"id", 7}}, 201);
  auto r = runUntilComplete(api->post("/farmers/farms", nlohmann::json{{"name", "North"}}, {{"page", "1"}}));
  EXPECT_EQ(r.statusCode, 201);
  EXPECT_EQ(r.data, (nlohmann::json{{"id", 7}}));
  const auto& sent = server.requests().back();
  EXPECT_EQ(sent.headers.get("Accept"), "application/json");
  EXPECT_EQ(sent.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(sent.queryParam("page"), "1");
  EXPECT_EQ(sent.json(), (nlohmann::json{{"name", "North"}}));
  EXPECT_EQ(refreshCount(), 0u);
}

TEST_F(ApiClientTest, A401RefreshesOnceAndRepeatsOnceWithTheNewToken) {
  signIn(3600);
  acceptRefresh();
  // The reply depends on the bearer: "old-access" gets 401, the refresh follows, and the repeat
  // with "new-access" gets the data. That makes two GETs and one refresh. The lifetime of 3600 s
  // rules out a refresh caused by near expiry.
  server.on("GET", "/api/v1/users/me", [](const RecordedRequest& r) {
    if (r.headers.get("Authorization") == "Bearer new-access") return Reply::json({{"id", 1}});
    return Reply::json({{"detail", "expired"}}, 401);
  });
  auto r = runUntilComplete(api->get("/users/me"));
  EXPECT_EQ(r.data, (nlohmann::json{{"id", 1}}));
  EXPECT_EQ(refreshCount(), 1u);
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/users/me").size(), 2u);
}

TEST_F(ApiClientTest, ASecond401IsPassedOnWithoutAnotherRefresh) {
  signIn(3600);
  acceptRefresh();
  // This path answers 401 whatever the token, so the sequence is GET, refresh, GET, stop. Without
  // the limit of one repeat the client would go round for as long as the server refuses.
  server.onJson("GET", "/api/v1/users/me", {{"detail", "no"}}, 401);
  auto error = failure(api->get("/users/me"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->statusCode(), 401);
  EXPECT_EQ(error->kind(), ApiErrorKind::badResponse);
  EXPECT_EQ(refreshCount(), 1u);
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/users/me").size(), 2u);
}

// Only the back end refusing the refresh token ends the session. Any other
// answer (a captive portal's page, a proxy's error, a document that is not
// the token pair) fails the refresh as a lost connection would: the first
// 401 reaches the caller and the tokens stay for the next attempt.
TEST_F(ApiClientTest, RefreshAnswerWithoutRefreshTokenKeepsTheSession) {
  signIn(3600);
  // An access token alone is not the full pair, so this counts as a failed refresh although the
  // status is a success.
  server.onJson("POST", "/api/v1/auth/refresh", {{"access_token", "new-access"}});
  server.onJson("GET", "/api/v1/users/me", {{"detail", "first"}}, 401);
  auto error = failure(api->get("/users/me"));
  ASSERT_TRUE(error);
  // "first" is the detail of the original 401. The caller sees the error of its own request, not
  // one about the refresh, and the single GET below shows that nothing was repeated.
  EXPECT_EQ(formatApiError(*error), "first");
  EXPECT_EQ(server.requestsTo("GET", "/api/v1/users/me").size(), 1u);
  EXPECT_EQ(sessionCleared, 0);
  EXPECT_FALSE(storedTokensGone());
}

TEST_F(ApiClientTest, RefreshFailureEndsTheSessionOnlyWhenTheServerRefusedTheToken) {
  const char* portal = "<html><body>Sign in to Airport Wi-Fi</body></html>";
  // The status and the body decide together. 401 and 403 clear the session by status alone, and a
  // 400 does so here with a detail about the token or with invalid_grant. A 200 whose detail says
  // the token expired clears it too, while a 503 that mentions the token does not. The 1e400 case
  // is a number beyond the range of a double.
  struct Case {
    const char* name;
    Reply reply;
    bool cleared;
  } cases[] = {
      {"no network", Reply::dropped(), false},
      {"server error", Reply::json({{"detail", "no"}}, 500), false},
      {"server error naming the token", Reply::json({{"detail", "token store down"}}, 503), false},
      {"captive portal page", Reply::bytes(portal, "text/html"), false},
      {"portal page said to be JSON", Reply::bytes(portal, "application/json"), false},
      {"network sign-in required", Reply::bytes(portal, "text/html", 511), false},
      {"cut token document", Reply::bytes(R"({"access_token": "a", "refresh_)", "application/json"), false},
      {"number too large for JSON", Reply::bytes("1e400", "application/json"), false},
      {"tokens that are not text", Reply::json({{"access_token", 1}, {"refresh_token", 2}}), false},
      {"forbidden", Reply::json({{"detail", "no"}}, 403), true},
      {"unauthorized", Reply::json({{"detail", "no"}}, 401), true},
      {"refused as a bad request", Reply::json({{"detail", "Invalid refresh token"}}, 400), true},
      {"refused in an OAuth error", Reply::json({{"error", "invalid_grant"}}, 400), true},
      {"refused with status 200", Reply::json({{"detail", "Refresh token expired"}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so the tokens are saved again and the counter is reset on each
    // turn. Otherwise a case that clears the session would leave the next one with nothing to
    // lose.
    signIn(3600);
    sessionCleared = 0;
    // The handler refers to the current element of the table, so it may only be called while the
    // table exists.
    server.on("POST", "/api/v1/auth/refresh", [&c](const RecordedRequest&) { return c.reply; });
    EXPECT_FALSE(runUntilComplete(api->refreshTokens()));
    EXPECT_EQ(sessionCleared, c.cleared ? 1 : 0);
    EXPECT_EQ(storedTokensGone(), c.cleared);
  }
}

TEST_F(ApiClientTest, ExpiredSessionIsClearedBeforeTheRequestLeaves) {
  // The access token lasts 48 hours but the session only one day. After 24 hours and one second
  // the token still has almost a day left, so it is the end of the session that removes the bearer
  // and makes a refresh pointless.
  signIn(3600 * 48, 1);
  clock.advance(24h + 1s);
  server.onJson("GET", "/api/v1/farmers/farms", nlohmann::json::array());
  runUntilComplete(api->get("/farmers/farms"));
  EXPECT_FALSE(server.requests().back().headers.contains("Authorization"));
  EXPECT_EQ(refreshCount(), 0u);
  EXPECT_EQ(sessionCleared, 1);
}

TEST_F(ApiClientTest, SignInPathsSkipRefreshButCarryTheBearer) {
  signIn(100);  // would need a refresh on any other path
  acceptRefresh();
  // A 401 here means wrong credentials, not an old token. Both triggers for a refresh are present,
  // the short lifetime and the 401, and a refresh would succeed if it were tried, so a count of
  // zero shows that the path itself is exempt.
  server.onJson("POST", "/api/v1/auth/login/email", {{"detail", "Invalid credentials"}}, 401);
  auto error = failure(api->post("/auth/login/email", nlohmann::json{{"email", "a@b.c"}, {"password", "pw"}}));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->statusCode(), 401);
  EXPECT_EQ(refreshCount(), 0u);
  EXPECT_EQ(server.requests().back().headers.get("Authorization"), "Bearer old-access");
  EXPECT_EQ(sessionCleared, 0);
}

TEST_F(ApiClientTest, A401OnTheRefreshPathClearsTheTokens) {
  signIn(3600);
  server.onJson("POST", "/api/v1/auth/refresh", {{"detail", "revoked"}}, 401);
  // The refresh path is called directly here, with a token other than the stored one, instead of
  // through refreshTokens(). A 401 from it still clears the stored pair, and the handler runs
  // exactly once.
  EXPECT_TRUE(failure(api->post("/auth/refresh", nlohmann::json{{"refresh_token", "x"}})));
  EXPECT_EQ(sessionCleared, 1);
  EXPECT_TRUE(storedTokensGone());
}

TEST_F(ApiClientTest, ResendVerification401StartsARefresh) {
  signIn(3600);
  acceptRefresh();
  // Unlike the sign-in path, this one is not exempt although it also lies under /auth/. The repeat
  // gets 401 again, so the call still fails; only the refresh count matters here.
  server.onJson("POST", "/api/v1/auth/resend-verification", {{"detail", "no"}}, 401);
  failure(api->post("/auth/resend-verification", nlohmann::json{{"email", "a@b.c"}}));
  EXPECT_EQ(refreshCount(), 1u);
}

TEST_F(ApiClientTest, ErrorTextShownToUsersHoldsNoTokenAndNoBody) {
  signIn(3600);
  // The reply carries no detail, so the text has to come from the client's side, where the
  // password and the bearer are at hand.
  server.on("POST", "/api/v1/auth/login/email", [](const RecordedRequest&) { return Reply::withStatus(500); });
  auto error = failure(api->post("/auth/login/email", nlohmann::json{{"password", "s3cret-pw"}}));
  ASSERT_TRUE(error);
  // The request is kept for inspection, with its header…
  EXPECT_EQ(error->request().headers.get("Authorization"), "Bearer old-access");
  // …but none of it reaches the text.
  for (const std::string& text : {std::string(error->what()), formatApiError(*error)}) {
    EXPECT_EQ(text.find("old-access"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret-pw"), std::string::npos) << text;
  }
}

TEST_F(ApiClientTest, UnreachableServerIsAConnectionError) {
  // A backend is started only to obtain a real local address and is then destroyed, so nothing
  // listens there when the client connects.
  auto gone = std::make_unique<FakeBackend>();
  const auto address = gone->baseUrl();
  gone.reset();
  ApiClient offline(address);
  auto error = failure(offline.get("/farmers/farms"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), ApiErrorKind::connectionError);
  // No response is attached, which lets callers tell a server that never answered from one that
  // answered with an error.
  EXPECT_FALSE(error->response());
  EXPECT_NE(formatApiError(*error), "");
}

// What a server put into its headers (a redirect's target here) is never
// part of a text that reaches the screen.
TEST_F(ApiClientTest, ErrorTextsNeverQuoteTheServersHeaders) {
  signIn(3600);
  // None of these targets is an HTTP address, so the redirect cannot be followed and ends as a
  // connection error.
  for (const char* target : {"file:///etc/passwd", "ftp://127.0.0.1/etc/passwd", "gopher://x/etc/passwd"}) {
    SCOPED_TRACE(target);
    server.on("GET", "/api/v1/moved",
              [target](const RecordedRequest&) { return Reply::withStatus(302).header("Location", target); });
    auto error = failure(api->get("/moved"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiErrorKind::connectionError);
    for (const std::string& text : {std::string(error->what()), formatApiError(*error)}) {
      // The required prefix does not trip the search for ":/" below, because its colon is followed
      // by a space. That search catches the scheme part of any quoted URL.
      EXPECT_TRUE(text.starts_with("GET /moved: ")) << text;
      EXPECT_EQ(text.find("etc/passwd"), std::string::npos) << text;
      EXPECT_EQ(text.find(":/"), std::string::npos) << text;
    }
  }
}

TEST_F(ApiClientTest, ErrorTextsNeverNameTheServerAddress) {
  auto gone = std::make_unique<FakeBackend>();
  const auto refused = gone->baseUrl();
  gone.reset();
  testsupport::ScopedFailingResolver noDns;  // no lookup leaves the machine
  // The two addresses fail at different stages, one when connecting to a closed port and the other
  // when looking up the name. Either stage could bring the host into the error text.
  for (const std::string& address : {refused, std::string("http://farm-server.invalid:8000")}) {
    SCOPED_TRACE(address);
    ApiClient offline(address);
    auto error = failure(offline.get("/farmers/farms"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), ApiErrorKind::connectionError);
    for (const std::string& text : {std::string(error->what()), formatApiError(*error)}) {
      EXPECT_TRUE(text.starts_with("GET /farmers/farms: connection error")) << text;
      for (const char* host : {"127.0.0.1", "farm-server", "invalid", ":8000"}) {
        EXPECT_EQ(text.find(host), std::string::npos) << text;
      }
    }
    // Absolute URLs show only their path too.
    auto absolute = failure(offline.get(address + "/api/v1/farmers/farms?id=3"));
    ASSERT_TRUE(absolute);
    // A relative path is shown as the caller wrote it, whereas an absolute URL shows its full path
    // including /api/v1. The colon directly after "farms" also proves that the query ?id=3 was
    // dropped.
    EXPECT_TRUE(std::string(absolute->what()).starts_with("GET /api/v1/farmers/farms: ")) << absolute->what();
  }
}

TEST_F(ApiClientTest, BearerTokenGoesOnlyToTheApisOwnOrigin) {
  signIn(3600);
  FakeBackend elsewhere;  // same host, another port: another origin
  elsewhere.onJson("GET", "/pictures/1", {{"ok", true}});
  server.onJson("GET", "/api/v1/me", {{"ok", true}});
  // Three ways of addressing a request: a foreign absolute URL, the API's own absolute URL and a
  // relative path. The last two reach the same path and must both carry the bearer.
  runUntilComplete(api->get(elsewhere.baseUrl() + "/pictures/1"));
  runUntilComplete(api->get(server.baseUrl() + "/api/v1/me"));
  runUntilComplete(api->get("/me"));
  ASSERT_EQ(elsewhere.requests().size(), 1u);
  EXPECT_FALSE(elsewhere.requests()[0].headers.contains("Authorization"));
  for (const auto& own : server.requestsTo("GET", "/api/v1/me")) {
    EXPECT_EQ(own.headers.get("Authorization"), "Bearer old-access");
  }
  // A 401 from elsewhere does not make us send the fresh token there either.
  acceptRefresh();
  elsewhere.on("GET", "/pictures/2", [](const RecordedRequest&) { return Reply::withStatus(401); });
  failure(api->get(elsewhere.baseUrl() + "/pictures/2"));
  // This goes over all requests the other server recorded, so a repeat after the 401 would be
  // checked as well as the first attempt.
  for (const auto& r : elsewhere.requests()) EXPECT_FALSE(r.headers.contains("Authorization"));
}

TEST_F(ApiClientTest, HostileAnswersFailAsRequestErrors) {
  testsupport::FaultServer hostile;
  // Unpacked, the body is 40 << 20 = 41,943,040 bytes, above the default limit of 32 MB
  // (33,554,432), though little crosses the wire. The limit therefore has to count bytes after
  // unpacking.
  hostile.on("/api/v1/bomb", testsupport::FaultReply::gzipBomb(40u << 20));  // about 40 KB on the wire
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  hostile.on("/api/v1/deep", testsupport::FaultReply::json(deep));
  ApiClient client(hostile.baseUrl());

  auto bomb = failure(client.get("/bomb"));
  ASSERT_TRUE(bomb);
  EXPECT_EQ(bomb->kind(), ApiErrorKind::other);
  EXPECT_NE(formatApiError(*bomb).find("limit of 32 MB"), std::string::npos) << formatApiError(*bomb);

  // A caller's own cap counts the unpacked bytes too.
  hostile.on("/api/v1/export", testsupport::FaultReply::gzipBomb(4u << 20));
  // 4 MB unpacked is under the default limit and arrives whole. The same body then fails with a
  // cap of 1 MB passed as an argument, and with a cap of 2 MB set in RequestOptions for an
  // ordinary get.
  EXPECT_EQ(runUntilComplete(client.downloadBytes("/export")).bytes.size(), 4u << 20);
  auto capped = failure(client.downloadBytes("/export", {}, 1u << 20));
  ASSERT_TRUE(capped);
  EXPECT_NE(formatApiError(*capped).find("limit of 1 MB"), std::string::npos) << formatApiError(*capped);
  RequestOptions small;
  small.maxBodyBytes = 2u << 20;
  EXPECT_TRUE(failure(client.get("/export", {}, small)));

  // Too deep to be JSON: it arrives as the text it is, never a crash on copy.
  auto answer = runUntilComplete(client.get("/deep"));
  ApiResponse copy = answer;
  EXPECT_TRUE(copy.data.is_string());

  // Text that is not UTF-8 fails before anything is sent.
  auto bad = failure(api->post("/farmers/farms", nlohmann::json{{"name", "caf\xe9"}}));
  // The byte E9 starts a three-byte UTF-8 sequence, but the string ends there, so the body cannot
  // be written as JSON. The empty request list shows that the failure came before sending.
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->kind(), ApiErrorKind::other);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiClientTest, UploadSendsOneFilePartWithItsName) {
  signIn(3600);
  const std::string dir = g_getenv("QH_TEST_TMP") ? g_getenv("QH_TEST_TMP") : g_get_tmp_dir();
  g_mkdir_with_parents(dir.c_str(), 0700);
  const std::string file = dir + "/photo.png";
  // The stream is a temporary, destroyed at the end of this statement. The file is thus flushed
  // and closed before the upload reads it.
  std::ofstream(file, std::ios::binary) << "PNGDATA";
  server.onJson("POST", "/api/v1/upload/image", {{"url", "/uploads/photo.png"}});
  auto r = runUntilComplete(api->uploadXFile("/upload/image", file));
  EXPECT_EQ(r.data["url"], "/uploads/photo.png");
  const auto& sent = server.requests().back();
  const auto type = sent.headers.get("Content-Type").value_or("");
  // Searching from position 0 and expecting 0 is a prefix test. The boundary after the prefix is
  // not fixed by this test.
  EXPECT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  EXPECT_NE(sent.body.find("name=\"file\"; filename=\"photo.png\""), std::string::npos);
  EXPECT_NE(sent.body.find("PNGDATA"), std::string::npos);
  EXPECT_EQ(sent.headers.get("Authorization"), "Bearer old-access");

  // A file that cannot be read is a local problem and must not look like a request error. The
  // ApiRequestError handler stands first so that such an error fails the test even if its type is
  // also a runtime_error.
  try {
    runUntilComplete(api->uploadXFile("/upload/image", dir + "/missing.png"));
    FAIL() << "no error";
  } catch (const ApiRequestError&) {
    FAIL() << "a general error was expected";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Failed to create multipart file: ", 0), 0u) << e.what();
  }
}

TEST_F(ApiClientTest, DownloadBytesKeepsTheBodyAsBytes) {
  signIn(3600);
  server.on("GET", "/api/v1/accounting/reports/export",
            [](const RecordedRequest&) { return Reply::bytes(std::string("a,b\n1,2\n"), "text/csv"); });
  auto r = runUntilComplete(api->downloadBytes("/accounting/reports/export", {{"format", "csv"}}));
  EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.end()), "a,b\n1,2\n");
  // The body is handed over only as bytes; data stays null because nothing is parsed.
  EXPECT_TRUE(r.data.is_null());
  EXPECT_EQ(server.requests().back().queryParam("format"), "csv");
}

// One row of the table. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores.
struct FormatCase {
  const char* name;
  std::optional<nlohmann::json> body;  // nothing: no response at all
  std::optional<std::string> message;
  std::string expected;
};

class FormatApiError : public ::testing::TestWithParam<FormatCase> {};

// The status and kind are the same for all rows, so only the body and the message can change the
// text.
TEST_P(FormatApiError, Text) {
  const auto& c = GetParam();
  std::optional<ApiResponse> response;
  if (c.body) {
    response.emplace();
    response->statusCode = 422;
    response->data = *c.body;
  }
  ApiRequestError error(platform::http::Request::get("/x"), ApiErrorKind::badResponse, response, c.message);
  EXPECT_EQ(formatApiError(error), c.expected);
}

// The rows show an order of preference: detail, then a non-empty text body, then the message, then
// a fixed text. A detail list gives one line per entry: its msg if there is one, a plain string as
// it is, and otherwise the entry's JSON, as in {"loc":1}. The message "m" marks rows where the
// fallback must not appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatApiError,
    ::testing::Values(FormatCase{"detail_list_of_msgs",
                                 nlohmann::json{{"detail", {{{"msg", "field required"}}, {{"msg", "too short"}}}}}, "m",
                                 "field required\ntoo short"},
                      FormatCase{"detail_list_mixed", nlohmann::json{{"detail", {{{"loc", 1}}, "plain"}}}, "m",
                                 "{\"loc\":1}\nplain"},
                      FormatCase{"detail_text", nlohmann::json{{"detail", "Farm not found"}}, "m", "Farm not found"},
                      FormatCase{"detail_other", nlohmann::json{{"detail", 42}}, "m", "42"},
                      FormatCase{"plain_text_body", nlohmann::json("Bad gateway"), "m", "Bad gateway"},
                      FormatCase{"empty_text_body_uses_message", nlohmann::json(""), "timed out", "timed out"},
                      FormatCase{"map_without_detail_uses_message", nlohmann::json{{"error", "x"}}, "boom", "boom"},
                      FormatCase{"nothing_at_all", std::nullopt, std::nullopt, "Request failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both forms a caller may hold are covered, the exception itself and an exception_ptr to it.
TEST(FormatApiErrorOther, NonRequestErrorsGiveTheirText) {
  EXPECT_EQ(formatApiError(std::runtime_error("disk full")), "disk full");
  EXPECT_EQ(formatApiError(std::make_exception_ptr(std::runtime_error("x"))), "x");
}

}  // namespace
}  // namespace hub

#include "features/engagement/data/engagement_service.h"

namespace hub {
namespace {

TEST_F(ApiClientTest, TrackEventSendsOnlyTheGivenFields) {
  signIn(3600);
  server.onJson("POST", "/api/v1/engagement/analytics/track", {{"ok", true}});
  // The fixture's unique_ptr owns the client, so this shared_ptr gets a deleter that does nothing.
  // With the default deleter the client would be destroyed twice.
  engagement::EngagementService service(std::shared_ptr<ApiClient>(api.get(), [](ApiClient*) {}));
  runUntilComplete(service.trackEvent("app_open", std::nullopt, "mobile"));
  runUntilComplete(service.trackEvent("quick_log", nlohmann::json{{"farm_id", 3}}));
  auto sent = server.requestsTo("POST", "/api/v1/engagement/analytics/track");
  ASSERT_EQ(sent.size(), 2u);
  // Comparing whole documents also rules out fields sent as null: the first event has no metadata
  // key and the second no platform key.
  EXPECT_EQ(sent[0].json(), (nlohmann::json{{"event_name", "app_open"}, {"platform", "mobile"}}));
  EXPECT_EQ(sent[1].json(), (nlohmann::json{{"event_name", "quick_log"}, {"metadata", {{"farm_id", 3}}}}));

  server.onJson("POST", "/api/v1/engagement/analytics/track", {{"detail", "down"}}, 503);
  // A failed event is not swallowed by the service; the caller receives the request error and has
  // to deal with it.
  EXPECT_THROW(runUntilComplete(service.trackEvent("app_open")), ApiRequestError);
}

}  // namespace
}  // namespace hub
