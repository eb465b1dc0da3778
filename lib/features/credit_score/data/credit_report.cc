/*
 * Turns the credit report's JSON into typed fields, and those into text and colours.
 * CreditReport::fromJson reads through two helpers, one for text with a fallback and one for
 * finite numbers, so a missing or mistyped member falls back on its own instead of failing the
 * whole report. The overall and component scores stay unrounded in the fields: colours are chosen
 * from the raw value, and rounding happens only when a score is written out.
 */
#include "features/credit_score/data/credit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "features/credit_score/data/credit_summary.h"
#include "platform/json/json_values.h"

namespace hub::credit_score {

using nlohmann::json;

namespace {

// Only a missing member or a JSON null takes the fallback; a value of another type is still turned
// into text.
std::string reportText(const json& record, std::string_view key, std::string fallback) {
  const json* value = platform::member(record, key);
  return value && !value->is_null() ? platform::textAsReceived(*value) : std::move(fallback);
}

// Text such as "87" gives none, not 87. A value that is not finite is dropped too, since
// std::clamp would let NaN through to a bar's fill.
std::optional<double> reportNumber(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  if (!value || !value->is_number()) return std::nullopt;
  const double v = value->get<double>();
  return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// Both limits are inclusive and `good` is tested first, so it must not lie below `fair`: with 80
// and 60, a score of 60 is fair and 59.9 is weak.
engine::Color scoreBand(double score, double good, double fair) {
  return score >= good ? kGoodColour : score >= fair ? kFairColour : kWeakColour;
}

}  // namespace

double CreditComponent::fraction() const { return std::clamp(score.value_or(0) / 100, 0.0, 1.0); }

std::string CreditTip::icon() const {
  if (type == "warning") return "warning";
  if (type == "success") return "check_circle";
  return "info";
}

std::string wholeNumberText(double value) {
  char text[32];
  // The floor settles halves before printing, because "%.0f" alone normally rounds them to even:
  // 62.5 gives "63" here, not "62".
  std::snprintf(text, sizeof text, "%.0f", std::floor(value + 0.5));
  return text;
}

engine::Color overallScoreColour(double score) { return scoreBand(score, 80, 60); }
engine::Color componentScoreColour(double score) { return scoreBand(score, 70, 50); }

CreditReport CreditReport::fromJson(const json& body) {
  if (!body.is_object()) throw std::runtime_error("The credit report is not a record");
  CreditReport r;
  r.farmerName = reportText(body, "farmer_name", "Your profile");
  r.score = reportNumber(body, "credit_score").value_or(0);
  r.grade = reportText(body, "grade", "—");
  r.tier = reportText(body, "trust_tier", "Building");
  r.verified = platform::boolAt(body, "is_verified").value_or(false);
  for (const auto& c : platform::arrayAt(body, "components")) {
    if (!c.is_object()) continue;
    r.components.push_back({reportText(c, "label", ""), reportNumber(c, "score"), reportText(c, "summary", "")});
  }
  const json& eligibility = platform::objectAt(body, "eligibility");
  const std::pair<const char*, const char*> flags[] = {{"marketplace_trust_badge", "Marketplace trust badge"},
                                                       {"featured_seller_eligible", "Featured seller eligible"},
                                                       {"credit_program_eligible", "Credit program eligible"},
                                                       {"partner_finance_eligible", "Partner finance eligible"}};
  // The rows come from the fixed table, not from the JSON, so an absent flag still yields a row,
  // marked as not met.
  for (const auto& [key, label] : flags)
    r.eligibility.push_back({label, platform::boolAt(eligibility, key).value_or(false)});
  for (const auto& t : platform::arrayAt(body, "tips")) {
    if (!t.is_object()) continue;
    r.tips.push_back({reportText(t, "type", "info"), reportText(t, "title", ""), reportText(t, "message", "")});
  }
  const json& stats = platform::objectAt(body, "marketplace_stats");
  r.deliveredOrders = reportText(stats, "delivered_orders", "0");
  r.paidOrders = reportText(stats, "paid_orders", "0");
  r.cancelledOrders = reportText(stats, "cancelled_orders", "0");
  r.totalOrders = reportText(stats, "total_orders", "0");
  // Without a finite number the member keeps its "—"; 94.6 becomes "95".
  if (const auto rate = reportNumber(stats, "fulfillment_rate_pct")) r.fulfillmentRate = wholeNumberText(*rate);
  if (const auto rate = reportNumber(stats, "settlement_rate_pct")) r.settlementRate = wholeNumberText(*rate);
  return r;
}

std::vector<std::string> CreditReport::breakdownLines() const {
  std::vector<std::string> lines;
  for (const auto& c : components)
    lines.push_back(c.label + ": " + (c.score ? wholeNumberText(*c.score) : "—") + "/100 — " + c.summary);
  return lines;
}

}  // namespace hub::credit_score
