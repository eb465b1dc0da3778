/*
 * Reads the summary's counters all or nothing: one counter of the wrong kind throws, and no partly
 * filled UserSummary is returned.
 */
#include "features/engagement/data/user_summary.h"

#include "features/engagement/data/engagement_values.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
namespace {

std::int64_t counter(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  // Tested before truncatedCount, so a null counts 0 and never reaches the throw.
  if (it == object.end() || it->is_null()) return 0;
  // The test is for a count being present, not for its value, so a real 0 is returned here.
  if (auto count = truncatedCount(*it)) return *count;
  throw platform::JsonFieldError(key, "is not a number");
}

}  // namespace

UserSummary UserSummary::fromJson(const nlohmann::json& json) {
  const auto& object = platform::requireObject(json, "summary");
  return UserSummary{.ordersCount = counter(object, "orders_count"),
                     .farmsCount = counter(object, "farms_count"),
                     .productsCount = counter(object, "products_count"),
                     .unreadMessages = counter(object, "unread_messages"),
                     .maxStreak = counter(object, "max_streak"),
                     .favoritesCount = counter(object, "favorites_count")};
}

}  // namespace hub::engagement
