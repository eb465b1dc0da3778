#include "core/storage/token_storage.h"

#include "core/utils/text.h"
#include "engine/async/promise.h"
#include "platform/intl/date_time.h"

namespace hub {
namespace {

using engine::Millis;
using engine::Task;
using engine::TimePoint;

struct Stores {
  std::shared_ptr<SecretStore> secrets;
  std::shared_ptr<PlainKeyValues> legacy;
  std::optional<std::string> accessToken;
  std::optional<std::string> refreshToken;
  std::optional<TimePoint> accessExpiresAt;
  std::optional<TimePoint> sessionExpiresAt;
  bool migrated = false;
  std::optional<engine::Promise<bool>> migrating;
};

// Stored as UTC text with milliseconds: "2025-01-05T10:00:00.000Z".
std::string utcText(TimePoint t) {
  return platform::DateTime::fromMillisecondsSinceEpoch(t.time_since_epoch().count(), true).toIso8601();
}

Stores& stores() {
  static Stores s;
  return s;
}

TimePoint nowUtc() { return engine::Clock::current().now(); }

// Secret store first; a value left in the plain preferences by an earlier
// version moves into the secret store on first read. A failing secret store
// reads as "no value" and the legacy value stays where it was rather than
// being answered from plain text for good.
Task<std::optional<std::string>> readKey(std::string key) {
  auto secrets = stores().secrets;
  auto legacy = stores().legacy;
  if (!secrets) co_return std::nullopt;
  try {
    auto value = co_await secrets->read(key);
    if (value && !value->empty()) co_return value;
  } catch (...) {
    co_return std::nullopt;
  }
  if (!legacy) co_return std::nullopt;
  std::optional<std::string> old;
  try {
    old = legacy->getString(key);
  } catch (...) {
    co_return std::nullopt;
  }
  if (!old || old->empty()) co_return std::nullopt;
  try {
    co_await secrets->write(key, *old);
    legacy->remove(key);
  } catch (...) {
  }
  co_return old;
}

constexpr const char* kAllKeys[] = {TokenStorage::kAccessToken, TokenStorage::kRefreshToken,
                                    TokenStorage::kAccessExpiresAt, TokenStorage::kSessionExpiresAt,
                                    TokenStorage::kSessionDurationDays};

// Every session key an earlier version left in the plain preferences leaves
// them at the first use of the storage, not only when a read happens to find
// the secret store empty: a value the secret store lacks is moved there, one
// it already has (newer) is dropped, and when the secret store cannot take it
// the plain-text copy is dropped all the same (signed out beats a token left
// readable on disk).
Task<void> runMigration(std::shared_ptr<SecretStore> secrets, std::shared_ptr<PlainKeyValues> legacy) {
  for (const char* key : kAllKeys) {
    std::optional<std::string> old;
    try {
      old = legacy->getString(key);
    } catch (...) {
      continue;
    }
    if (!old) continue;
    if (!old->empty() && secrets) {
      try {
        auto current = co_await secrets->read(key);
        if (!current || current->empty()) co_await secrets->write(key, *old);
      } catch (...) {
      }
    }
    try {
      legacy->remove(key);
    } catch (...) {
    }
  }
}

// Single-flight: callers arriving while the migration runs wait for it.
Task<void> ensureMigrated() {
  auto& s = stores();
  if (s.migrated || !s.legacy) co_return;
  if (s.migrating) {
    auto pending = s.migrating->task();
    co_await pending;
    co_return;
  }
  engine::Promise<bool> done;
  s.migrating = done;
  auto legacy = s.legacy;
  auto work = runMigration(s.secrets, legacy);
  co_await work;
  // use() may have installed other stores meanwhile; only ours are done.
  if (stores().legacy == legacy) {
    stores().migrated = true;
    stores().migrating.reset();
  }
  done.resolve(true);
}

Task<void> writeKey(std::string key, std::string value) {
  auto secrets = stores().secrets;
  if (!secrets) co_return;
  try {
    co_await secrets->write(std::move(key), std::move(value));
  } catch (...) {
  }
}

Task<void> deleteKey(std::string key) {
  auto secrets = stores().secrets;
  auto legacy = stores().legacy;
  if (secrets) {
    try {
      co_await secrets->remove(key);
    } catch (...) {
    }
  }
  if (legacy) {
    try {
      legacy->remove(key);
    } catch (...) {
    }
  }
}

Task<std::optional<TimePoint>> readTime(std::string key) {
  auto text = co_await readKey(std::move(key));
  if (!text || text->empty()) co_return std::nullopt;
  auto parsed = platform::DateTime::parseIso(trim(*text));
  if (!parsed) co_return std::nullopt;
  co_return TimePoint(Millis(parsed->millisecondsSinceEpoch()));
}

}  // namespace

void TokenStorage::use(std::shared_ptr<SecretStore> secrets, std::shared_ptr<PlainKeyValues> legacy) {
  auto& s = stores();
  s = Stores{};
  s.secrets = std::move(secrets);
  s.legacy = std::move(legacy);
}

Task<std::optional<std::string>> TokenStorage::getAccessToken() {
  co_await ensureMigrated();
  if (stores().accessToken) co_return stores().accessToken;
  auto value = co_await readKey(kAccessToken);
  if (value) stores().accessToken = value;
  co_return value;
}

Task<std::optional<std::string>> TokenStorage::getRefreshToken() {
  co_await ensureMigrated();
  if (stores().refreshToken) co_return stores().refreshToken;
  auto value = co_await readKey(kRefreshToken);
  if (value) stores().refreshToken = value;
  co_return value;
}

Task<std::optional<TimePoint>> TokenStorage::getAccessExpiresAt() {
  co_await ensureMigrated();
  if (stores().accessExpiresAt) co_return stores().accessExpiresAt;
  auto value = co_await readTime(kAccessExpiresAt);
  if (value) stores().accessExpiresAt = value;
  co_return value;
}

Task<std::optional<TimePoint>> TokenStorage::getSessionExpiresAt() {
  co_await ensureMigrated();
  if (stores().sessionExpiresAt) co_return stores().sessionExpiresAt;
  auto value = co_await readTime(kSessionExpiresAt);
  if (value) stores().sessionExpiresAt = value;
  co_return value;
}

Task<void> TokenStorage::saveTokens(std::string accessToken, std::optional<std::int64_t> expiresInSeconds,
                                    std::string refreshToken, std::optional<std::int64_t> sessionDurationDays,
                                    bool resetSessionExpiry) {
  co_await ensureMigrated();
  auto& s = stores();
  s.accessToken = accessToken;
  s.refreshToken = refreshToken;
  const TimePoint now = nowUtc();
  if (expiresInSeconds && *expiresInSeconds > 0) s.accessExpiresAt = now + std::chrono::seconds(*expiresInSeconds);
  if (resetSessionExpiry && sessionDurationDays && *sessionDurationDays > 0) {
    s.sessionExpiresAt = now + std::chrono::hours(24 * *sessionDurationDays);
  }
  // Copies: the caches may change while the writes are awaited.
  const auto accessExpiry = s.accessExpiresAt;
  const auto sessionExpiry = s.sessionExpiresAt;
  co_await writeKey(kAccessToken, accessToken);
  co_await writeKey(kRefreshToken, refreshToken);
  if (accessExpiry) co_await writeKey(kAccessExpiresAt, utcText(*accessExpiry));
  if (sessionExpiry) co_await writeKey(kSessionExpiresAt, utcText(*sessionExpiry));
  if (sessionDurationDays) co_await writeKey(kSessionDurationDays, std::to_string(*sessionDurationDays));
}

Task<void> TokenStorage::clearTokens() {
  co_await ensureMigrated();
  auto& s = stores();
  s.accessToken.reset();
  s.refreshToken.reset();
  s.accessExpiresAt.reset();
  s.sessionExpiresAt.reset();
  for (const char* key : kAllKeys) co_await deleteKey(key);
}

Task<bool> TokenStorage::accessTokenNeedsRefresh() {
  auto token = co_await getAccessToken();
  if (!token || token->empty()) co_return true;
  auto expiry = co_await getAccessExpiresAt();
  if (!expiry) co_return false;
  co_return nowUtc() > *expiry - std::chrono::seconds(300);
}

Task<bool> TokenStorage::isSessionExpired() {
  auto expiry = co_await getSessionExpiresAt();
  if (!expiry) co_return false;
  co_return nowUtc() > *expiry;
}

}  // namespace hub
