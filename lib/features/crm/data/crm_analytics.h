#pragma once
// CrmAnalytics: the CRM's analytics as "/crm/analytics" answers, with each
// figure as sent (absent or null as "0") and each chart's points.

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hub::crm {

struct CrmAnalytics {
  std::string winRatePct = "0", wonCount = "0", lostCount = "0", openCount = "0", staleCount = "0",
              totalPipelineValue = "0";
  // Stage key and value as sent, in the answer's key order; the page puts
  // them in pipeline order.
  std::vector<std::pair<std::string, std::string>> valueByStage;
  // Stage key and the hours ("12.5 h"; a value that is no number as sent).
  std::vector<std::pair<std::string, std::string>> hoursInStage;

  struct FunnelStep {
    std::string label;
    double count = 0;  // an integer count; anything else 0
    bool operator==(const FunnelStep&) const = default;
  };
  std::vector<FunnelStep> funnel;

  struct Month {
    std::string label;  // "2026-03" shows as "03"
    double created = 0, won = 0;
    bool operator==(const Month&) const = default;
  };
  std::vector<Month> monthlyTrend;

  // Source and count as sent, in the answer's key order.
  std::vector<std::pair<std::string, std::string>> bySource;

  static CrmAnalytics fromJson(const nlohmann::json& answer);
  bool operator==(const CrmAnalytics&) const = default;
};

}  // namespace hub::crm
