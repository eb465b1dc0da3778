/*
 * Applies the filters to kept leads in two steps: requireLocalLeadFilters must run first, because
 * localLeadMatches does not look at openOnly or staleDays and would let such leads through.
 */
#include "features/crm/data/local_lead_filters.h"

#include "features/crm/data/crm_service.h"
#include "platform/json/json_values.h"

namespace hub::crm {

using nlohmann::json;

namespace {

// The limit is the next local midnight, exclusive: at 15:00 on 14 May, 23:59 that day is due and
// 00:00 on 15 May is not. Overdue ones count as due; a missing or unparsable time does not.
bool followUpDue(const json& lead, const platform::DateTime& now) {
  const auto at = platform::stringAt(lead, "next_follow_up_at");
  if (!at) return false;
  const auto when = platform::DateTime::parseIso(*at);
  return when &&
         when->toLocal().millisecondsSinceEpoch() < now.toLocal().startOfDay().addDays(1).millisecondsSinceEpoch();
}

// Names must match exactly, case included.
bool hasTag(const json& lead, const std::string& tag) {
  if (const json* tags = platform::member(lead, "tags"); tags && tags->is_array())
    for (const auto& t : *tags)
      if (t.is_object() && platform::stringAt(t, "name") == tag) return true;
  if (const json* names = platform::member(lead, "tag_names"); names && names->is_array())
    for (const auto& name : *names)
      if (name.is_string() && name.get<std::string>() == tag) return true;
  return false;
}

}  // namespace

void requireLocalLeadFilters(const LeadFilters& filters) {
  if (filters.openOnly || filters.staleDays) throw CrmFiltersNeedConnection();
}

bool localLeadMatches(const json& lead, const LeadFilters& filters, const platform::DateTime& now) {
  if (filters.followUpsDue && !followUpDue(lead, now)) return false;
  if (!filters.tag.empty() && !hasTag(lead, filters.tag)) return false;
  // Without an assignee in the filter, assigned and unassigned leads both pass.
  if (filters.assignedTo && platform::intAt(lead, "assigned_to_user_id") != filters.assignedTo) return false;
  return true;
}

}  // namespace hub::crm
