#pragma once
// CrmSummary: the CRM's figures at a glance, as "/crm/summary" answers:
// the counts, the leads due and stale, and the latest activities.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/crm/data/crm_list_row.h"
#include "platform/intl/date_time.h"

namespace hub::crm {

struct CrmSummaryActivity {
  std::string summary;                           // empty when absent
  std::optional<platform::DateTime> occurredAt;  // when a date-time
  bool operator==(const CrmSummaryActivity&) const = default;
};

struct CrmSummary {
  // Each 0 when absent or not a number.
  std::int64_t pipelineOpen = 0;
  std::int64_t followUpsDueToday = 0;
  std::int64_t followUpsOverdue = 0;
  std::int64_t wonThisMonth = 0;
  std::int64_t dormantClients = 0;
  // "pipeline_open_count" as sent; "0" when absent or null.
  std::string pipelineOpenText = "0";
  // Each element of the lists that are arrays; none of the others.
  std::vector<CrmListRow> dueLeads;
  std::vector<CrmListRow> staleLeads;
  std::vector<CrmSummaryActivity> recentActivities;

  static CrmSummary fromJson(const nlohmann::json& summary);
  bool operator==(const CrmSummary&) const = default;
};

}  // namespace hub::crm
