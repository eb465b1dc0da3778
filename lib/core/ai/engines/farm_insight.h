#pragma once
// FarmInsight: one rule-based finding of the on-device engines, with its
// severity (the order of InsightSeverity is the presentation index).

#include <string>

#include <nlohmann/json.hpp>

namespace hub::ai {

enum class InsightSeverity { info, warning, success, critical };

std::string insightSeverityName(InsightSeverity severity);

struct FarmInsight {
  std::string type;
  std::string title;
  std::string message;
  InsightSeverity severity = InsightSeverity::info;

  // "type", "title", "message" and "severity" (the severity's name).
  nlohmann::json toJson() const;
  friend bool operator==(const FarmInsight&, const FarmInsight&) = default;
};

}  // namespace hub::ai
