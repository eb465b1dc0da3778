/*
 * Maps the dashboard answer onto plain structs. FarmDashboard::fromJson reads the top-level
 * figures itself and passes the egg and feed sections to their own fromJson. A section that is not
 * an object leaves its field empty, which differs from a section that is present with default
 * values.
 */
#include "features/farm_detail/data/farm_dashboard.h"

#include "core/utils/amount_fields.h"
#include "platform/json/json_fields.h"

namespace hub::farm_detail {

using nlohmann::json;

namespace {

std::string countOf(const json& object, const char* key) {
  return platform::optionalAsReceived(object, key).value_or("0");
}

// Missing, null and wrongly typed sections all come back as a null pointer, so callers need a
// single test.
const json* objectMember(const json& object, const char* key) {
  const json* v = platform::member(object, key);
  return v && v->is_object() ? v : nullptr;
}

}  // namespace

DashboardEggProduction DashboardEggProduction::fromJson(const json& object) {
  DashboardEggProduction eggs;
  eggs.totalCollected = countOf(object, "total_eggs_collected");
  eggs.totalSold = countOf(object, "total_eggs_sold");
  eggs.totalStored = countOf(object, "total_eggs_stored");
  eggs.rollingSevenDays = platform::optionalReal(object, "rolling_7_days");
  // For the text "n/a" the number above stays empty while this turns true, which tells an
  // unreadable average from an absent one.
  eggs.hasRollingSevenDays = platform::optionalAsReceived(object, "rolling_7_days").has_value();
  return eggs;
}

DashboardFeedEfficiency DashboardFeedEfficiency::fromJson(const json& object) {
  return {.totalFeedUsed = platform::optionalReal(object, "total_feed_used"),
          .totalFeedCost = optionalAmount(object, "total_feed_cost"),
          .feedToEggRatio = platform::optionalReal(object, "feed_to_egg_ratio"),
          .feedCostPerEgg = optionalAmount(object, "feed_cost_per_egg")};
}

FarmDashboard FarmDashboard::fromJson(const json& object) {
  FarmDashboard d;
  // An empty object still sets the flag, with both scores left empty.
  if (const json* health = objectMember(object, "farm_health")) {
    d.hasFarmHealth = true;
    d.overallScore = platform::optionalReal(*health, "overall_score");
    d.loggingConsistency = platform::optionalReal(*health, "logging_consistency");
  }
  d.reliabilityScore = platform::optionalReal(object, "reliability_score");
  d.currentStreak = platform::optionalReal(object, "current_streak");
  d.activeBatches = countOf(object, "active_batches");
  d.pendingTasks = countOf(object, "pending_tasks");
  d.missedLogs = countOf(object, "missed_logs");
  // The same key is read as a number above; the text form keeps a value that does not parse.
  d.currentStreakText = countOf(object, "current_streak");
  if (const json* eggs = objectMember(object, "egg_production"))
    d.eggProduction = DashboardEggProduction::fromJson(*eggs);
  if (const json* feed = objectMember(object, "feed_efficiency"))
    d.feedEfficiency = DashboardFeedEfficiency::fromJson(*feed);
  return d;
}

}  // namespace hub::farm_detail
