#pragma once
// PendingVerificationItem: one identity document awaiting review. A
// "created_at" that is absent or not a date-time leaves the item undated
// (shown as "Submitted —"), never dated at the moment it was decoded.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::admin {

struct PendingVerificationItem {
  std::int64_t id = 0;
  std::int64_t userId = 0;
  std::optional<std::string> userName;
  std::optional<std::string> userEmail;
  std::string verificationType = "document";
  std::string documentUrl;
  std::optional<platform::DateTime> createdAt;

  // "status", when present, must be text; it is not kept.
  static PendingVerificationItem fromJson(const nlohmann::json& json);
};

}  // namespace hub::admin
