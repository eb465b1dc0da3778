#pragma once
// UserSummary: the counters of GET "/users/me/summary" that the dashboard's
// live row shows.

#include <cstdint>

#include <nlohmann/json.hpp>

namespace hub::engagement {

struct UserSummary {
  std::int64_t ordersCount = 0;
  std::int64_t farmsCount = 0;
  std::int64_t productsCount = 0;
  std::int64_t unreadMessages = 0;
  std::int64_t maxStreak = 0;
  std::int64_t favoritesCount = 0;

  // Each counter is a JSON number truncated toward zero; a missing or null key
  // counts 0. Any other kind (a numeric text included), or an answer that is
  // not an object, throws platform::JsonFieldError.
  static UserSummary fromJson(const nlohmann::json& json);

  bool operator==(const UserSummary&) const = default;
};

}  // namespace hub::engagement
