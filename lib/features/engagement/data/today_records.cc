/*
 * Builds the farmer's and the customer's today records from their decoded answers. Each fromJson
 * first requires an object, then reads the counters, then walks the lists, skipping entries that
 * are not objects. For a farmer the walk fills two lists side by side, the farms to draw and their
 * ids, and the ids end up in a shared list that cannot be changed.
 */
#include "features/engagement/data/today_records.h"

#include "features/engagement/data/engagement_values.h"
#include "platform/json/json_fields.h"

namespace hub::engagement {
namespace {

const nlohmann::json& listAt(const nlohmann::json& object, const char* key) { return platform::arrayAt(object, key); }

TodayFarm todayFarm(const nlohmann::json& farm) {
  TodayFarm row;
  // The kind check lets reals through to asInt as well, where recordId stops them; a numeric text
  // is refused here and leaves farmId empty.
  if (const auto* id = platform::member(farm, "farm_id"); id && id->is_number()) row.farmId = platform::asInt(*id);
  row.name = platform::optionalText(farm, "farm_name").value_or("Farm");
  row.streak = shownAsReceived(farm, "current_streak");
  row.missedLogs = shownAsReceived(farm, "missed_logs");
  return row;
}

}  // namespace

std::string TodayFarm::subtitle() const { return "Streak " + streak + " · " + missedLogs + " missed"; }

FarmerToday FarmerToday::fromJson(const nlohmann::json& json) {
  const auto& object = platform::requireObject(json, "today");
  FarmerToday today{.maxStreak = countOrZero(object, "max_streak"),
                    .totalMissedLogs = countOrZero(object, "total_missed_logs"),
                    .totalPendingTasks = countOrZero(object, "total_pending_tasks"),
                    .bookingsToday = countOrZero(object, "bookings_today"),
                    .pendingOrders = countOrZero(object, "pending_orders"),
                    .unsettledOrders = countOrZero(object, "unsettled_orders"),
                    .lowStockProducts = countOrZero(object, "low_stock_products")};
  // Grows in step with today.farms, so entry i is the id of farms[i].
  std::vector<std::optional<std::int64_t>> insightFarmIds;
  for (const auto& farm : listAt(object, "farms")) {
    if (!farm.is_object()) continue;  // not a farm: nothing to draw or open
    today.farms.push_back(todayFarm(farm));
    // A farm without an id still adds an empty entry; leaving it out would shift the ids after it.
    insightFarmIds.push_back(today.farms.back().farmId);
  }
  // Copies of the record share this pointer, so comparing pointers finds the same list. It is set
  // even when there are no farms, but a default-constructed FarmerToday holds null.
  today.insightFarmIds = std::make_shared<const std::vector<std::optional<std::int64_t>>>(std::move(insightFarmIds));
  return today;
}

CustomerToday CustomerToday::fromJson(const nlohmann::json& json) {
  const auto& object = platform::requireObject(json, "today");
  CustomerToday today{.favoritesCount = countOrZero(object, "favorites_count"),
                      .activePriceAlerts = countOrZero(object, "active_price_alerts"),
                      .cartItemsCount = countOrZero(object, "cart_items_count")};
  for (const auto& pulse : listAt(object, "market_pulse")) {
    if (!pulse.is_object()) continue;
    // An object that lacks some of these keys still adds its line.
    today.marketPulse.push_back(shownAsReceived(pulse, "category_name") + ": " +
                                shownAsReceived(pulse, "price_per_unit") + " " + shownAsReceived(pulse, "currency") +
                                "/" + shownAsReceived(pulse, "unit"));
  }
  // Looks at the raw list, without the object check used above, so a list holding just null also
  // gives true.
  today.hasReorderSuggestions = !listAt(object, "reorder_suggestions").empty();
  return today;
}

}  // namespace hub::engagement
