/*
 * Turns the summary answer into typed figures without failing on odd fields: scalars go through
 * countOf and lists through eachOf, and each field is read on its own, so a bad one costs only
 * itself.
 */
#include "features/crm/data/crm_summary.h"

#include "platform/json/json_fields.h"

namespace hub::crm {

using nlohmann::json;

namespace {

// A fraction is cut to its whole part, so 3.7 gives 3; a number sent as text gives 0.
std::int64_t countOf(const json& summary, const char* key) {
  const json* value = platform::member(summary, key);
  return value && value->is_number() ? value->get<std::int64_t>() : 0;
}

template <typename Decode>
void eachOf(const json& summary, const char* key, Decode decode) {
  const json* value = platform::member(summary, key);
  if (!value || !value->is_array()) return;
  for (const auto& item : *value) decode(item);
}

}  // namespace

CrmSummary CrmSummary::fromJson(const json& summary) {
  CrmSummary s;
  s.pipelineOpen = countOf(summary, "pipeline_open_count");
  s.followUpsDueToday = countOf(summary, "follow_ups_due_today");
  s.followUpsOverdue = countOf(summary, "follow_ups_overdue");
  s.wonThisMonth = countOf(summary, "won_this_month");
  s.dormantClients = countOf(summary, "dormant_clients_count");
  // Read a second time from the same key because countOf loses what is not a number: "12" sent as
  // text gives pipelineOpen 0 but keeps 12 here.
  s.pipelineOpenText = platform::optionalAsReceived(summary, "pipeline_open_count").value_or("0");
  eachOf(summary, "due_leads", [&](const json& lead) { s.dueLeads.push_back(CrmListRow::fromLead(lead)); });
  eachOf(summary, "stale_leads", [&](const json& lead) { s.staleLeads.push_back(CrmListRow::fromLead(lead)); });
  // An activity with a missing or unparsable time is still listed, only without occurredAt.
  eachOf(summary, "recent_activities", [&](const json& activity) {
    const auto at = platform::optionalText(activity, "occurred_at");
    s.recentActivities.push_back({.summary = platform::textOr(activity, "summary", ""),
                                  .occurredAt = at ? platform::DateTime::parseIso(*at) : std::nullopt});
  });
  return s;
}

}  // namespace hub::crm
