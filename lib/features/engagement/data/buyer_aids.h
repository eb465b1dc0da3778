#pragma once
// The buyer's savings this month (GET "/engagement/savings") and the weekday
// deliveries usually arrive (GET "/engagement/delivery-planner"). Figures are
// shown as received, amounts read as DecimalAmount.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"

namespace hub::engagement {

// An amount as the screens show it: its exact digits when it is one ("12500.5"),
// else the value as received ("null" when missing).
struct ShownAmount {
  std::optional<DecimalAmount> amount;
  std::string text;

  static ShownAmount read(const nlohmann::json& object, const char* key);
  bool operator==(const ShownAmount&) const = default;
};

struct SavingsSummary {
  std::string monthLabel;  // "This month" when missing
  ShownAmount totalSpent;
  ShownAmount estimatedSavings;
  std::string streakWeeks;  // as received
  std::string ordersCount;  // as received

  static SavingsSummary fromJson(const nlohmann::json& json);
  bool operator==(const SavingsSummary&) const = default;
};

struct DeliveryPattern {
  std::string predictedDayName;  // as received
  std::string sampleSize;        // as received

  static DeliveryPattern fromJson(const nlohmann::json& json);
  // "You usually receive deliveries on Friday (based on 6 orders)."
  std::string sentence() const;
  bool operator==(const DeliveryPattern&) const = default;
};

}  // namespace hub::engagement
