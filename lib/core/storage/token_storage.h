#pragma once
// TokenStorage: the signed-in session kept between runs (tokens, access and
// session expiry, session length) in the platform's secret store, with
// process-wide caches in front. Nothing here raises: an unreadable store
// behaves as an empty one.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/storage/secret_store.h"
#include "engine/async/clock.h"
#include "engine/async/task.h"

namespace hub {

class TokenStorage {
 public:
  static constexpr const char* kAccessToken = "access_token";
  static constexpr const char* kRefreshToken = "refresh_token";
  static constexpr const char* kAccessExpiresAt = "access_expires_at";
  static constexpr const char* kSessionExpiresAt = "session_expires_at";
  static constexpr const char* kSessionDurationDays = "session_duration_days";

  // Installs the stores and empties the caches. `legacy` may be null (no
  // migration). Until this is called the storage is empty and writes nowhere.
  static void use(std::shared_ptr<SecretStore> secrets, std::shared_ptr<PlainKeyValues> legacy);

  static engine::Task<std::optional<std::string>> getAccessToken();
  static engine::Task<std::optional<std::string>> getRefreshToken();
  static engine::Task<std::optional<engine::TimePoint>> getAccessExpiresAt();
  static engine::Task<std::optional<engine::TimePoint>> getSessionExpiresAt();

  static engine::Task<void> saveTokens(std::string accessToken, std::optional<std::int64_t> expiresInSeconds,
                                       std::string refreshToken, std::optional<std::int64_t> sessionDurationDays,
                                       bool resetSessionExpiry = false);
  static engine::Task<void> clearTokens();

  // True without a (non-empty) access token, or within 300 s of its expiry.
  static engine::Task<bool> accessTokenNeedsRefresh();
  static engine::Task<bool> isSessionExpired();
};

}  // namespace hub
