#pragma once
// CreditReport: the signed-in farmer's own credit and trust report (GET
// "/credit-score/me"), and how its page words and colours it. Every key is
// optional; bands go by the unrounded scores, so a component of 69.6 is
// written "70" and stays fair.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/color.h"

namespace hub::credit_score {

struct CreditComponent {
  std::string label;
  std::optional<double> score;  // a JSON number, else none
  std::string summary;
  // The bar's fill, 0 … 1 (no score: 0).
  double fraction() const;
};

struct CreditTip {
  std::string type = "info";  // "warning", "success" or anything else
  std::string title, message;
  std::string icon() const;  // "warning", "check_circle", "info"
};

struct EligibilityFlag {
  std::string label;
  bool met = false;  // only the JSON true
};

struct CreditReport {
  std::string farmerName = "Your profile";
  double score = 0;
  std::string grade = "—";
  std::string tier = "Building";
  bool verified = false;
  std::vector<CreditComponent> components;   // the objects of `components`, in order
  std::vector<EligibilityFlag> eligibility;  // always the four, in the page's order
  std::vector<CreditTip> tips;
  // The order figures as received ("0" when absent) and the two rates
  // rounded to whole numbers ("—" when absent or not a number).
  std::string deliveredOrders = "0", paidOrders = "0", cancelledOrders = "0", totalOrders = "0";
  std::string fulfillmentRate = "—", settlementRate = "—";

  // Reads any object; a value that is not an object raises.
  static CreditReport fromJson(const nlohmann::json& body);
  // "Fulfillment: 92/100 — Most orders delivered", one per component.
  std::vector<std::string> breakdownLines() const;
};

// Bands: the overall score good from 80, fair from 60; a component good from
// 70, fair from 50.
engine::Color overallScoreColour(double score);
engine::Color componentScoreColour(double score);
// Rounded half up, without decimals: 87.5 → "88".
std::string wholeNumberText(double value);

}  // namespace hub::credit_score
