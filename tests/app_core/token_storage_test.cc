/*
 * Drives TokenStorage through its static calls, over in-memory stores and a fake clock, and checks
 * expiry, the stored texts and the move of old plain-text values into the secret store. Each test
 * hands over new stores with TokenStorage::use, and runUntilComplete finishes each asynchronous
 * call before the next line runs. Values are cached as well as stored, so some tests change a
 * store directly to tell the two apart, and others call restart() to have the stores read again.
 * One test puts a real preferences file in place of the in-memory one.
 */
#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/storage/legacy_token_prefs.h"
#include "core/storage/token_storage.h"
#include "engine/async/fake_clock.h"
#include "engine/async/main_loop.h"
#include "memory_stores.h"
#include "platform/prefs/preferences.h"

namespace hub {
namespace {

using namespace std::chrono_literals;
using engine::runUntilComplete;

using test_support::MemoryPrefs;
using test_support::MemorySecrets;

// The stores are shared pointers because the test keeps looking into them, and changing them,
// after TokenStorage has been given them.
class TokenStorageTest : public ::testing::Test {
 protected:
  engine::FakeClock clock;
  // Declared after the clock it is built from, so it is destroyed before that clock.
  engine::FakeClock::Scope scope{clock};
  std::shared_ptr<MemorySecrets> secrets = std::make_shared<MemorySecrets>();
  std::shared_ptr<MemoryPrefs> prefs = std::make_shared<MemoryPrefs>();

  void SetUp() override { TokenStorage::use(secrets, prefs); }
  // A new process over the same stores.
  void restart() { TokenStorage::use(secrets, prefs); }

  bool needsRefresh() { return runUntilComplete(TokenStorage::accessTokenNeedsRefresh()); }
  bool sessionExpired() { return runUntilComplete(TokenStorage::isSessionExpired()); }
  // `reset` says whether this save starts a new session, as a sign-in does, or only renews the
  // tokens of the running one. The token texts are fixed at "acc" and "ref", which the checks
  // below rely on.
  void save(std::optional<std::int64_t> expiresIn, std::optional<std::int64_t> days, bool reset) {
    runUntilComplete(TokenStorage::saveTokens("acc", expiresIn, "ref", days, reset));
  }
};

// With no token at all a refresh counts as needed, yet the session doesn't count as expired: no
// stored end means no end has passed.
TEST_F(TokenStorageTest, NothingStored) {
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::nullopt);
  EXPECT_TRUE(needsRefresh());
  EXPECT_FALSE(sessionExpired());
}

// An unknown expiry must not be taken for one that has passed, or such a token would be refreshed
// on each use.
TEST_F(TokenStorageTest, TokenWithoutExpiryNeedsNoRefresh) {
  save(std::nullopt, std::nullopt, false);
  EXPECT_FALSE(needsRefresh());
}

// The two steps land on either side of the limit: 600 - 299 leaves 301 s, and two more seconds
// leave 299 s. Exactly 300 s is not pinned here.
TEST_F(TokenStorageTest, RefreshIsNeededWithinThreeHundredSecondsOfExpiry) {
  save(600, std::nullopt, false);
  clock.advance(299s);  // 301 s left
  EXPECT_FALSE(needsRefresh());
  clock.advance(2s);  // 299 s left
  EXPECT_TRUE(needsRefresh());
}

// The fake clock starts at 2023-11-14T22:13:20Z, so 3600 s gives 23:13:20 the same day and 30 days
// give 14 December at the same time. The texts are UTC with milliseconds.
TEST_F(TokenStorageTest, StoredFormAndRestart) {
  save(3600, 30, true);
  // Taken after the save, yet equal to the moment of the save, since the fake clock stands still
  // between advances.
  const auto t0 = clock.now();
  EXPECT_EQ(secrets->values.at("access_token"), "acc");
  EXPECT_EQ(secrets->values.at("refresh_token"), "ref");
  EXPECT_EQ(secrets->values.at("access_expires_at"), "2023-11-14T23:13:20.000Z");
  EXPECT_EQ(secrets->values.at("session_expires_at"), "2023-12-14T22:13:20.000Z");
  EXPECT_EQ(secrets->values.at("session_duration_days"), "30");
  EXPECT_EQ(secrets->values.at("access_expires_at").back(), 'Z');

  restart();
  EXPECT_EQ(runUntilComplete(TokenStorage::getRefreshToken()), std::optional<std::string>("ref"));
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessExpiresAt()), std::optional(t0 + 3600s));
  EXPECT_EQ(runUntilComplete(TokenStorage::getSessionExpiresAt()), std::optional(t0 + 30 * 24h));
}

// A lifetime of 0 is treated like an absent one.
TEST_F(TokenStorageTest, SaveWithoutExpiryKeepsAndRewritesTheEarlierOne) {
  save(3600, std::nullopt, false);
  const auto expiry = secrets->values.at("access_expires_at");
  for (std::optional<std::int64_t> none : {std::optional<std::int64_t>(0), std::optional<std::int64_t>()}) {
    // With the stored copy gone, the text can only come back from what TokenStorage remembers. The
    // 10 s step would show up if the expiry were worked out anew.
    secrets->values.erase("access_expires_at");
    clock.advance(10s);
    save(none, std::nullopt, false);
    EXPECT_EQ(secrets->values.at("access_expires_at"), expiry);
  }
}

// The session is fixed at one day when it starts. The save at 23 h passes 30 days without `reset`,
// so the end stays at 24 h, and 23 h + 1 h + 1 s is past it. The access token saved at 23 h still
// has almost 23 h left.
TEST_F(TokenStorageTest, RefreshNeverExtendsTheSession) {
  save(3600, 1, true);
  clock.advance(23h);
  save(86400, 30, false);  // a token refresh
  EXPECT_FALSE(sessionExpired());
  clock.advance(1h + 1s);
  EXPECT_TRUE(sessionExpired());
  EXPECT_FALSE(needsRefresh());  // fresh access token, session over all the same
}

TEST_F(TokenStorageTest, LegacyPreferenceValueMovesOnceIntoTheSecretStore) {
  prefs->values["access_token"] = "old-token";
  prefs->values["unrelated"] = "kept";
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::optional<std::string>("old-token"));
  EXPECT_EQ(secrets->values.at("access_token"), "old-token");
  EXPECT_FALSE(prefs->values.contains("access_token"));

  // Later runs find it in the secret store only; a plain copy left again is dropped.
  restart();
  // The secret store now holds a value, so the plain copy must neither win over it nor stay
  // behind.
  prefs->values["access_token"] = "stale";
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::optional<std::string>("old-token"));
  EXPECT_FALSE(prefs->values.contains("access_token"));

  runUntilComplete(TokenStorage::clearTokens());
  EXPECT_TRUE(secrets->values.empty());
  // Clearing touches the token keys alone; other preferences survive.
  EXPECT_EQ(prefs->values, (std::map<std::string, std::string>{{"unrelated", "kept"}}));
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::nullopt);
}

TEST_F(TokenStorageTest, FailingSecretStoreReadsAsSignedOutAndNeverFallsBackToPlainText) {
  prefs->values["access_token"] = "old-token";
  secrets->failing = true;
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::nullopt);
  // Without a secret store to take it, the plain-text token is dropped.
  EXPECT_FALSE(prefs->values.contains("access_token"));
  // A failed write leaves the values in the caches for this run.
  save(3600, 30, true);
  // The store still fails, so "acc" can only come from the cache, and its cached expiry of 3600 s
  // keeps needsRefresh() false.
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessToken()), std::optional<std::string>("acc"));
  EXPECT_FALSE(needsRefresh());
  runUntilComplete(TokenStorage::clearTokens());  // does not raise
}

// Uses a real file because the point is what remains on disk, in a directory named after the
// process so that parallel runs don't collide.
TEST_F(TokenStorageTest, EveryLegacyKeyLeavesThePreferencesFileOnFirstUse) {
  auto dir = std::filesystem::temp_directory_path() / ("legacy_tokens_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  auto file = (dir / "preferences.json").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // Preferences opens it.
  std::ofstream(file) << R"({"access_token": "plain-acc", "refresh_token": "plain-ref",
    "access_expires_at": "2030-01-01T00:00:00.000Z", "session_expires_at": "2030-02-01T00:00:00.000Z",
    "session_duration_days": 30, "theme_mode": "dark"})";
  platform::prefs::Preferences store(file);
  TokenStorage::use(secrets, std::make_shared<LegacyTokenPrefs>(store));

  // The first use is a save, which never reads the keys.
  save(3600, std::nullopt, false);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Looks for the old values and for parts of the key names: "expires_at" catches both the access
  // and the session key.
  for (const char* plain :
       {"plain-acc", "plain-ref", "access_token", "refresh_token", "expires_at", "session_duration"}) {
    EXPECT_EQ(text.find(plain), std::string::npos) << text;
  }
  // A second Preferences object reads the file afresh, so this checks the disk and not the memory
  // of `store`.
  EXPECT_EQ(platform::prefs::Preferences(file).getString("theme_mode"), "dark");
  EXPECT_EQ(secrets->values.at("access_token"), "acc");  // the save wins over the old value
  // The save passed no session length, so the old session end has to be carried over. The days
  // were a JSON number and arrive as text.
  EXPECT_EQ(secrets->values.at("session_expires_at"), "2030-02-01T00:00:00.000Z");
  EXPECT_EQ(secrets->values.at("session_duration_days"), "30");
  std::filesystem::remove_all(dir);
}

// A text that isn't a date gives no expiry instead of raising, so a damaged entry neither forces a
// refresh nor ends the session.
TEST_F(TokenStorageTest, UnparsableExpiryReadsAsNone) {
  secrets->values["access_token"] = "acc";
  secrets->values["access_expires_at"] = "next tuesday";
  secrets->values["session_expires_at"] = "";
  EXPECT_EQ(runUntilComplete(TokenStorage::getAccessExpiresAt()), std::nullopt);
  EXPECT_FALSE(needsRefresh());
  EXPECT_FALSE(sessionExpired());
}

// The offset is applied, so 12:00 at +02:00 is 10:00 UTC; a space may stand for the "T",
// surrounding blanks are dropped and the 250 ms are kept.
TEST_F(TokenStorageTest, ExpiryTextInAnyIsoFormReadsAsItsInstant) {
  const auto tenUtc = engine::TimePoint(engine::Millis(1736071200000));  // 2025-01-05T10:00:00Z
  const std::pair<const char*, engine::TimePoint> cases[] = {
      {"2025-01-05T10:00:00.000Z", tenUtc},
      {"2025-01-05T12:00:00+02:00", tenUtc},
      {" 2025-01-05 10:00:00.250Z ", tenUtc + engine::Millis(250)},
  };
  for (const auto& [text, instant] : cases) {
    secrets->values["access_expires_at"] = text;
    // Without a restart the instant cached from the case before could answer for this one.
    restart();
    EXPECT_EQ(runUntilComplete(TokenStorage::getAccessExpiresAt()), instant) << text;
  }
}

}  // namespace
}  // namespace hub
