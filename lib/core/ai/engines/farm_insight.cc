/*
 * Gives an insight its JSON form, with the severity written as a name instead of its number.
 */
#include "core/ai/engines/farm_insight.h"

namespace hub::ai {

std::string insightSeverityName(InsightSeverity severity) {
  switch (severity) {
    case InsightSeverity::info: return "info";
    case InsightSeverity::warning: return "warning";
    case InsightSeverity::success: return "success";
    case InsightSeverity::critical: return "critical";
  }
  // Reached only by a value outside the four enumerators, which then reads as "info".
  return "info";
}

nlohmann::json FarmInsight::toJson() const {
  return {{"type", type}, {"title", title}, {"message", message}, {"severity", insightSeverityName(severity)}};
}

}  // namespace hub::ai
