#pragma once
// The today records behind the dashboard's today panel: GET
// "/engagement/today/farmer" and "/engagement/today/customer". A counter of
// the wrong kind counts 0 and a list of the wrong kind is empty, so the card
// still shows what it can.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::engagement {

// One farm of the farmer's record.
struct TodayFarm {
  std::optional<std::int64_t> farmId;  // none unless "farm_id" is a whole number
  std::string name;                    // "Farm" when missing
  std::string streak;                  // "current_streak" as received
  std::string missedLogs;              // "missed_logs" as received

  // "Streak 4 · 1 missed".
  std::string subtitle() const;
};

struct FarmerToday {
  std::int64_t maxStreak = 0;
  std::int64_t totalMissedLogs = 0;
  std::int64_t totalPendingTasks = 0;
  std::int64_t bookingsToday = 0;
  std::int64_t pendingOrders = 0;
  std::int64_t unsettledOrders = 0;
  std::int64_t lowStockProducts = 0;
  std::vector<TodayFarm> farms;  // in the order received
  // The farms' ids in the order received, for the on-device insight chip:
  // one list per record, so a rebuild does not load the insight again.
  std::shared_ptr<const std::vector<std::optional<std::int64_t>>> insightFarmIds;

  // Throws platform::JsonFieldError when `json` is not an object.
  static FarmerToday fromJson(const nlohmann::json& json);
};

struct CustomerToday {
  std::int64_t favoritesCount = 0;
  std::int64_t activePriceAlerts = 0;
  std::int64_t cartItemsCount = 0;
  // "Eggs: 3500 MWK/tray", one per "market_pulse" entry, values as received.
  std::vector<std::string> marketPulse;
  bool hasReorderSuggestions = false;

  // Throws platform::JsonFieldError when `json` is not an object.
  static CustomerToday fromJson(const nlohmann::json& json);
};

}  // namespace hub::engagement
