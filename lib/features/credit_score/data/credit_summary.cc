/*
 * Reads a farmer's public summary from JSON and derives the badge's band, colour and wording from
 * it. The reading step settles the fallbacks once, so the other methods join and compare fields
 * without checking them again. The colour follows the band, which uses the raw score, while
 * rounding happens only in the score's text.
 */
#include "features/credit_score/data/credit_summary.h"

#include <cmath>
#include <cstdio>

#include "platform/json/json_values.h"

namespace hub::credit_score {

namespace {

// The member's text form; `fallback` when it is missing or null.
std::string textOf(const nlohmann::json& record, std::string_view key, std::string fallback) {
  const nlohmann::json* value = platform::member(record, key);
  return value && !value->is_null() ? platform::textAsReceived(*value) : std::move(fallback);
}

}  // namespace

CreditSummary CreditSummary::fromJson(const nlohmann::json& record) {
  CreditSummary s;
  // A score that is not a number (text, a flag) counts as no score.
  if (const auto* score = platform::member(record, "credit_score"); score && score->is_number())
    s.score = score->get<double>();
  // Keeps NaN and infinity out of the band comparisons and the printed score.
  if (!std::isfinite(s.score)) s.score = 0;
  s.grade = textOf(record, "grade", "—");
  s.tier = textOf(record, "trust_tier", "");
  s.verified = platform::boolAt(record, "is_verified").value_or(false);
  s.orders = textOf(record, "sample_orders", "0");
  s.reviews = textOf(record, "sample_reviews", "0");
  return s;
}

// These limits equal those of overallScoreColour() in the credit report; change both together, or
// the badge and the report page will colour the same score differently.
ScoreBand CreditSummary::band() const {
  return score >= 80 ? ScoreBand::good : score >= 60 ? ScoreBand::fair : ScoreBand::weak;
}

engine::Color CreditSummary::bandColour() const {
  switch (band()) {
    case ScoreBand::good: return kGoodColour;
    case ScoreBand::fair: return kFairColour;
    // Leaves the switch for the return below it, so the function yields a colour on every path.
    case ScoreBand::weak: break;
  }
  return kWeakColour;
}

std::string CreditSummary::scoreText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", std::floor(score + 0.5));
  return text;
}

std::string CreditSummary::compactText() const { return "Trust " + grade + " · " + scoreText(); }

std::string CreditSummary::cardHeading() const { return "Credit score · " + grade; }

std::string CreditSummary::cardLine() const { return tier + " tier · " + orders + " orders · " + reviews + " reviews"; }

}  // namespace hub::credit_score
