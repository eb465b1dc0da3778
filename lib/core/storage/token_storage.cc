#include "core/storage/token_storage.h"

#include "core/utils/text.h"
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
  if (stores().accessToken) co_return stores().accessToken;
  auto value = co_await readKey(kAccessToken);
  if (value) stores().accessToken = value;
  co_return value;
}

Task<std::optional<std::string>> TokenStorage::getRefreshToken() {
  if (stores().refreshToken) co_return stores().refreshToken;
  auto value = co_await readKey(kRefreshToken);
  if (value) stores().refreshToken = value;
  co_return value;
}

Task<std::optional<TimePoint>> TokenStorage::getAccessExpiresAt() {
  if (stores().accessExpiresAt) co_return stores().accessExpiresAt;
  auto value = co_await readTime(kAccessExpiresAt);
  if (value) stores().accessExpiresAt = value;
  co_return value;
}

Task<std::optional<TimePoint>> TokenStorage::getSessionExpiresAt() {
  if (stores().sessionExpiresAt) co_return stores().sessionExpiresAt;
  auto value = co_await readTime(kSessionExpiresAt);
  if (value) stores().sessionExpiresAt = value;
  co_return value;
}

Task<void> TokenStorage::saveTokens(std::string accessToken, std::optional<std::int64_t> expiresInSeconds,
                                    std::string refreshToken, std::optional<std::int64_t> sessionDurationDays,
                                    bool resetSessionExpiry) {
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
  auto& s = stores();
  s.accessToken.reset();
  s.refreshToken.reset();
  s.accessExpiresAt.reset();
  s.sessionExpiresAt.reset();
  for (const char* key : {kAccessToken, kRefreshToken, kAccessExpiresAt, kSessionExpiresAt, kSessionDurationDays}) {
    co_await deleteKey(key);
  }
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
