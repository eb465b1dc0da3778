/*
 * Checks what the seller types into the selling assistant forms, builds the request bodies and
 * turns the answers into lines to show. Answer fields may come under several names, so a shared
 * lookup takes the first usable one in order of preference. The rule form is filled by fromJson,
 * checked field by field with minimumError, and only a valid form can be turned back into JSON.
 */
#include "features/seller_tools/data/sell_assist.h"

#include <stdexcept>

#include "core/utils/decimal_amount.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::seller_tools {

using nlohmann::json;

std::optional<double> decimalField(std::string_view text) { return platform::parseNumber(text); }

// Unreadable text, zero and negative numbers share one message; 0.01 passes.
std::optional<std::string> thresholdError(std::string_view text) {
  const auto value = platform::parseNumber(text);
  if (!value || *value <= 0) return "Enter a threshold above 0";
  return std::nullopt;
}

namespace {

// The first of `keys` that is present and not null.
const json* firstPresentOf(const json& answer, std::initializer_list<std::string_view> keys) {
  // The order of the keys is their priority, and a null value does not stop the search.
  for (auto key : keys)
    if (const json* value = platform::member(answer, key); value && !value->is_null()) return value;
  return nullptr;
}

// No value means no line at all, rather than a prefix with nothing after it.
std::optional<std::string> resultLine(const json* value, const std::string& prefix, const std::string& suffix) {
  if (!value) return std::nullopt;
  return prefix + platform::textAsReceived(*value) + suffix;
}

}  // namespace

// Takes the request by value, so the coroutine owns it until the answer arrives; its exceptions
// pass through to the caller.
engine::Task<SellAssistResult> SellAssistResult::of(engine::Task<nlohmann::json> request) {
  const auto answer = co_await request;
  co_return fromJson(answer);
}

SellAssistResult SellAssistResult::fromJson(const json& answer) {
  SellAssistResult r;
  // With no suggested_price, a recommended_price of 1200 and a price of 1500, the line reads
  // "Suggested price: 1200 MWK".
  r.price = resultLine(firstPresentOf(answer, {"suggested_price", "recommended_price", "price"}),
                       "Suggested price: ", " MWK");
  r.message = resultLine(firstPresentOf(answer, {"message", "recommendation", "status"}), "", "");
  r.market = resultLine(firstPresentOf(answer, {"market_average"}), "Market average: ", " MWK");
  r.threshold = resultLine(firstPresentOf(answer, {"auto_accept_threshold"}), "Auto-accept below: ", " MWK");
  return r;
}

nlohmann::ordered_json autoEngineSettings() {
  // The ordered type keeps the keys in the order they are added.
  nlohmann::ordered_json body;
  body["min_price_multiplier"] = 0.95;
  body["max_discount_percent"] = 10;
  return body;
}

SellAssistRuleForm SellAssistRuleForm::fromJson(const json& rule) {
  SellAssistRuleForm form;
  form.enabled = platform::boolAt(rule, "enabled").value_or(false);
  // A missing or null minimum becomes the empty text, which the form treats as "no minimum".
  const auto text = [&](std::string_view key) {
    const json* value = platform::member(rule, key);
    return value && !value->is_null() ? platform::textAsReceived(*value) : std::string();
  };
  form.minTotal = text("auto_accept_min_total");
  form.minPrice = text("min_price");
  return form;
}

// Empty is valid because a minimum is optional. The size test runs only after parsing has failed,
// to tell an amount that is too large from text that is no number.
std::optional<std::string> SellAssistRuleForm::minimumError(std::string_view text) {
  if (text.empty() || DecimalAmount::parse(text)) return std::nullopt;
  if (DecimalAmount::tooLarge(text)) return std::string(kAmountTooLargeMessage);
  return "Enter a number, or leave it empty";
}

nlohmann::ordered_json SellAssistRuleForm::toJson() const {
  // The parse results below are dereferenced without a check, so an invalid form has to stop here.
  if (!valid()) throw std::logic_error("A rule with a minimum that is not a number is not sent");
  nlohmann::ordered_json body;
  body["enabled"] = enabled;
  // An empty minimum is left out of the body, not sent as zero.
  if (!minTotal.empty()) body["auto_accept_min_total"] = DecimalAmount::parse(minTotal)->toJson();
  if (!minPrice.empty()) body["min_price"] = DecimalAmount::parse(minPrice)->toJson();
  // Sent as true whether or not the rule is enabled.
  body["auto_confirm_pending"] = true;
  return body;
}

std::string rulesSavedMessage(const json& applyAnswer) {
  const json* count = firstPresentOf(applyAnswer, {"confirmed_orders", "confirmed"});
  // A count that is no integer reads like none. Since the first present key wins,
  // `confirmed_orders` 0 gives the plain message even beside `confirmed` 3.
  const auto n = count ? platform::asInt(*count) : std::nullopt;
  if (!n || *n == 0) return "Rules saved";
  return "Rules saved · " + std::to_string(*n) + " order(s) auto-confirmed";
}

}  // namespace hub::seller_tools
