/*
 * Loads images through NetworkImageLoader from two fake servers, api and cdn, which differ in port
 * and so are different origins. The recorded requests show what the loader really did: which
 * server got the bearer token, and whether a load was answered from the cache, joined to one under
 * way or fetched again. The last tests cover redirects to other schemes and a host that stays
 * silent, the latter on a fake clock.
 */
#include "platform/images/network_image_loader.h"

#include <gtest/gtest.h>

#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "tests/images/test_images.h"
#include "tests/support/fake_backend.h"

namespace platform::images {
namespace {

using engine::runUntilComplete;
using testsupport::FakeBackend;
using testsupport::RecordedRequest;
using testsupport::Reply;

// Reply::bytes is given its body as a string, so the encoded JPEG is copied into one, zero bytes
// included.
std::string jpegText(int w, int h) {
  auto bytes = testimages::solidJpeg(w, h);
  return std::string(bytes.begin(), bytes.end());
}

TEST(SameOrigin, ComparesSchemeHostAndPort) {
  struct Case {
    const char* url;
    const char* origin;
    bool same;
  } cases[] = {
      {"https://api.example.com/media/a.jpg", "https://api.example.com", true},
      {"https://API.Example.com:443/a.jpg", "https://api.example.com/api/v1", true},
      {"http://api.example.com/a.jpg", "https://api.example.com", false},
      {"https://api.example.com:8443/a.jpg", "https://api.example.com", false},
      {"https://api.example.com.evil.net/a.jpg", "https://api.example.com", false},
      {"https://evil.net/?u=https://api.example.com", "https://api.example.com", false},
      {"https://user@evil.net/a.jpg", "https://api.example.com", false},
      {"not a url", "https://api.example.com", false},
  };
  // Case and the default port do not count, so API.Example.com:443 equals api.example.com under
  // https. The host must match as a whole: a longer name that begins with it, a user part before @
  // or the origin inside a query does not pass.
  for (const auto& c : cases) EXPECT_EQ(sameOrigin(c.url, c.origin), c.same) << c.url;
}

class NetworkImageLoaderTest : public ::testing::Test {
 protected:
  NetworkImageLoaderTest() {
    for (auto* s : {&api, &cdn}) {
      s->on("GET", "/img/:name", [](const RecordedRequest&) { return Reply::bytes(jpegText(8, 4), "image/jpeg"); });
    }
    // A redirect from one origin to the other, used to see whether the token follows it.
    api.on("GET", "/moved", [this](const RecordedRequest&) {
      return Reply::withStatus(302).header("Location", cdn.baseUrl() + "/img/moved.jpg");
    });
  }
  AuthorisedOrigin origin() {
    // The base URL has a path, yet images outside /api/v1 still get the token, because only the
    // origin is compared. The token lambda is a coroutine and captures nothing, so its frame
    // depends on no closure that might be gone when it resumes.
    return {[url = api.baseUrl() + "/api/v1"] { return url; },
            []() -> engine::Task<std::optional<std::string>> { co_return std::string("secret-token"); }};
  }
  FakeBackend api, cdn;
};

TEST_F(NetworkImageLoaderTest, BearerTokenGoesToTheApiOriginOnly) {
  NetworkImageLoader loader(1 << 20, origin());
  Image own = runUntilComplete(loader.load(api.baseUrl() + "/img/a.jpg"));
  EXPECT_EQ(own.width(), 8);
  runUntilComplete(loader.load(cdn.baseUrl() + "/img/b.jpg"));
  runUntilComplete(loader.load(api.baseUrl() + "/moved"));

  // These are a.jpg and /moved. The latter gets the token because it is on the api server itself;
  // the request that follows the redirect must not.
  ASSERT_EQ(api.requests().size(), 2u);
  for (const auto& r : api.requests()) EXPECT_EQ(r.headers.get("Authorization"), "Bearer secret-token") << r.path;
  ASSERT_EQ(cdn.requests().size(), 2u);  // b.jpg and the redirect's target
  EXPECT_EQ(cdn.requests()[1].path, "/img/moved.jpg");
  for (const auto& r : cdn.requests()) EXPECT_FALSE(r.headers.contains("Authorization")) << r.path;
}

TEST_F(NetworkImageLoaderTest, CachesWithinItsBoundAndSharesLoadsUnderWay) {
  // The cache counts decoded bytes, not the JPEG's size. All pictures here are 8 x 4, so a bound
  // of twice this value holds exactly two.
  std::size_t oneImage = Image::decode(testimages::solidJpeg(8, 4)).byteSize();
  NetworkImageLoader loader(oneImage * 2);
  auto first = loader.load(cdn.baseUrl() + "/img/a.jpg");
  // Started before the first load has finished, so it must join that one: the server sees a single
  // request for both.
  auto second = loader.load(cdn.baseUrl() + "/img/a.jpg");
  runUntilComplete(first);
  runUntilComplete(second);
  EXPECT_EQ(cdn.requests().size(), 1u);

  runUntilComplete(loader.load(cdn.baseUrl() + "/img/b.jpg"));
  runUntilComplete(loader.load(cdn.baseUrl() + "/img/a.jpg"));  // a becomes the most recent
  runUntilComplete(loader.load(cdn.baseUrl() + "/img/c.jpg"));  // evicts b
  // The requests are a, b and c; the second load of a came from the cache. That hit left b as the
  // least recently used, so c pushed b out.
  EXPECT_EQ(cdn.requests().size(), 3u);
  EXPECT_EQ(loader.cachedCount(), 2u);
  EXPECT_LE(loader.cachedBytes(), oneImage * 2);
  EXPECT_TRUE(loader.cached(cdn.baseUrl() + "/img/a.jpg"));
  EXPECT_FALSE(loader.cached(cdn.baseUrl() + "/img/b.jpg"));
}

TEST_F(NetworkImageLoaderTest, FailuresAreNotCached) {
  cdn.on("GET", "/broken.jpg", [](const RecordedRequest&) { return Reply::bytes("garbage", "image/jpeg"); });
  NetworkImageLoader loader;
  EXPECT_THROW(runUntilComplete(loader.load(cdn.baseUrl() + "/missing.jpg")), platform::http::HttpError);
  EXPECT_THROW(runUntilComplete(loader.load(cdn.baseUrl() + "/broken.jpg")), ImageError);
  // Loading the same broken address again must ask the server again, which makes three requests
  // with the missing one. A download that succeeds but does not decode is therefore not remembered
  // either.
  EXPECT_THROW(runUntilComplete(loader.load(cdn.baseUrl() + "/broken.jpg")), ImageError);
  EXPECT_EQ(loader.cachedCount(), 0u);
  EXPECT_EQ(cdn.requests().size(), 3u);
}

// A redirect may lead only to another web address; the loader does not
// even try a file or ftp address, which the page's image would then show.
TEST_F(NetworkImageLoaderTest, RedirectsLeadOnlyToWebAddresses) {
  // The upper-case entry checks that the scheme is compared without regard to case.
  for (const char* target : {"file:///etc/passwd", "ftp://127.0.0.1/img/a.jpg", "FILE:///etc/hosts"}) {
    SCOPED_TRACE(target);
    api.on("GET", "/elsewhere",
           [target](const RecordedRequest&) { return Reply::withStatus(302).header("Location", target); });
    NetworkImageLoader loader;
    try {
      runUntilComplete(loader.load(api.baseUrl() + "/elsewhere"));
      ADD_FAILURE() << "loaded";
    } catch (const platform::http::HttpError& e) {
      EXPECT_EQ(e.kind(), platform::http::HttpErrorKind::Status);
      // The redirect is not followed, so its own 302 becomes the failure. The message must not
      // reveal the target path.
      EXPECT_EQ(e.status(), 302);
      EXPECT_EQ(std::string(e.what()).find("etc/"), std::string::npos) << e.what();
    }
  }
}

// A host that takes the request and never answers fails the load at the
// client's receive time-out, not at the five-minute deadline.
TEST_F(NetworkImageLoaderTest, ASilentHostFailsAtTheReceiveTimeOut) {
  engine::FakeClock clock;
  // In force before the loader is created, so that its time-outs run on the fake clock.
  engine::FakeClock::Scope scope(clock);
  cdn.on("GET", "/silent.jpg", [](const RecordedRequest&) {
    return Reply::bytes(jpegText(8, 4), "image/jpeg").after(std::chrono::seconds(120));
  });
  NetworkImageLoader loader;
  auto loading = loader.load(cdn.baseUrl() + "/silent.jpg");
  // The clock may jump only once the request has arrived; advanced earlier, it could pass before
  // the wait for the answer had begun.
  engine::iterateUntil([&] { return !cdn.requests().empty(); }, std::chrono::seconds(5));
  clock.advance(platform::http::kDefaultReceiveTimeout + std::chrono::seconds(1));
  try {
    engine::iterateUntil([&] { return loading.isReady(); }, std::chrono::seconds(2));
  } catch (...) {
    // Still waiting: the expectation below says so.
  }
  // Checked before runUntilComplete, which would otherwise sit waiting on a load that never ends.
  ASSERT_TRUE(loading.isReady()) << "the load still waits on the silent host";
  try {
    runUntilComplete(loading);
    ADD_FAILURE() << "loaded";
  } catch (const platform::http::HttpError& e) {
    EXPECT_EQ(e.kind(), platform::http::HttpErrorKind::ReceiveTimeout);
  }
}

}  // namespace
}  // namespace platform::images
