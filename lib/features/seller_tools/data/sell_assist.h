#pragma once
// The sell-assist page's rules: the numbers its fields send, the lines of the
// result card, the auto engine's settings, and the listing's auto-confirm
// rule as its form holds it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"

namespace hub::seller_tools {

// A field read as a decimal number: none when it is empty or not a number.
std::optional<double> decimalField(std::string_view text);
// The semi-automatic threshold: a number above 0, else the message shown
// under its field (auto-accept is never switched on without a threshold).
std::optional<std::string> thresholdError(std::string_view text);

// The lines of the result card, each only when one of its keys is present
// and not null: "Suggested price: 1200 MWK", the message, "Market average: …
// MWK", "Auto-accept below: … MWK".
struct SellAssistResult {
  std::optional<std::string> price, message, market, threshold;
  static SellAssistResult fromJson(const nlohmann::json& answer);
  // The answer of one engine's request, read as a result.
  static engine::Task<SellAssistResult> of(engine::Task<nlohmann::json> request);
};

// The auto engine's fixed settings: `min_price_multiplier` 0.95,
// `max_discount_percent` 10.
nlohmann::ordered_json autoEngineSettings();

// The auto-confirm rule of one listing as its form holds it.
struct SellAssistRuleForm {
  bool enabled = false;  // on only for the JSON true
  std::string minTotal;  // `auto_accept_min_total` in text form, "" when absent or null
  std::string minPrice;  // `min_price`, the same way

  static SellAssistRuleForm fromJson(const nlohmann::json& rule);
  // A minimum that holds any character must read as a number (blanks alone
  // do not); the message under its field, else none.
  static std::optional<std::string> minimumError(std::string_view text);
  bool valid() const { return !minimumError(minTotal) && !minimumError(minPrice); }
  // `enabled`, the minimums that are not empty, and `auto_confirm_pending`
  // true; valid() only.
  nlohmann::ordered_json toJson() const;
};

// "Rules saved", with " · 3 order(s) auto-confirmed" when the apply answer
// counts any (`confirmed_orders`, else `confirmed`).
std::string rulesSavedMessage(const nlohmann::json& applyAnswer);

}  // namespace hub::seller_tools
