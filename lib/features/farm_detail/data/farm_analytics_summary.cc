#include "features/farm_detail/data/farm_analytics_summary.h"

#include "core/utils/format_utils.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"

namespace hub::farm_detail {

namespace {

const nlohmann::json* present(const nlohmann::json& object, const char* key) {
  const nlohmann::json* v = platform::member(object, key);
  return v && !v->is_null() ? v : nullptr;
}

std::string fixedOrZero(const nlohmann::json& object, const char* key, int decimals) {
  const nlohmann::json* v = present(object, key);
  auto number = v ? platform::asDouble(*v) : std::nullopt;
  return number ? platform::formatFixed(*number, decimals) : "0";
}

}  // namespace

std::string eggSummaryLine(const nlohmann::json& eggs) {
  const nlohmann::json* total = present(eggs, "total_eggs_collected");
  return (total ? platform::textAsReceived(*total) : "0") +
         " collected (90d) \u00B7 7d avg: " + fixedOrZero(eggs, "rolling_7_days", 1);
}

std::string feedSummaryLine(const nlohmann::json& feed) {
  std::string line = fixedOrZero(feed, "total_feed_used", 0) + " kg (90d) \u00B7 ";
  const nlohmann::json* cost = present(feed, "feed_cost_per_egg");
  auto perEgg = cost ? platform::asDouble(*cost) : std::nullopt;
  if (perEgg) return line + formatMwkAmount(*perEgg, 3) + "/egg";
  return line + "cost/egg \u2014 (set purchase cost on feed lot)";
}

}  // namespace hub::farm_detail
