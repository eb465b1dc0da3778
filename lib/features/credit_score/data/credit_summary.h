#pragma once
// CreditSummary: a farmer's public credit and trust summary as the back end
// computes it (inside a listing under "farmer_credit", or the answer of the
// farmer summary request), and how the trust badge words and colours it.
// Every key is optional; the band goes by the unrounded score, so 79.6 is
// written "80" and stays fair.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/color.h"

namespace hub::credit_score {

enum class ScoreBand { good, fair, weak };

inline constexpr engine::Color kGoodColour{0xFF2E7D32};
inline constexpr engine::Color kFairColour{0xFFF9A825};
inline constexpr engine::Color kWeakColour{0xFFC62828};
inline constexpr engine::Color kVerifiedColour{0xFF2E7D32};

struct CreditSummary {
  double score = 0;           // `credit_score` when it is a JSON number, else 0
  std::string grade = "—";    // the text form of `grade`
  std::string tier;           // the text form of `trust_tier`
  bool verified = false;      // `is_verified` is the JSON true
  std::string orders = "0";   // `sample_orders` as received
  std::string reviews = "0";  // `sample_reviews` as received

  // Reads any value; a value that is not an object reads as the empty record.
  static CreditSummary fromJson(const nlohmann::json& json);

  ScoreBand band() const;
  engine::Color bandColour() const;
  // The score rounded half up, without decimals.
  std::string scoreText() const;
  // "Trust B · 71"
  std::string compactText() const;
  // "Credit score · B"
  std::string cardHeading() const;
  // "Gold tier · 12 orders · 4 reviews"
  std::string cardLine() const;
};

}  // namespace hub::credit_score
