#pragma once
// The leads list's filters applied to the leads kept on this device, as far
// as the kept records hold what a filter reads: a follow-up due, a tag, an
// assignee. What only the server knows (how long a lead has been left
// alone, which stages are still open) is refused with
// CrmFiltersNeedConnection rather than answered with every lead.

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::crm {

struct LeadFilters;

inline constexpr const char* kFiltersNeedConnection = "Filters need a connection";

class CrmFiltersNeedConnection : public std::runtime_error {
 public:
  CrmFiltersNeedConnection() : std::runtime_error(kFiltersNeedConnection) {}
};

// Throws CrmFiltersNeedConnection when `filters` holds one that the kept
// leads cannot answer.
void requireLocalLeadFilters(const LeadFilters& filters);

// Whether a kept lead passes the follow-up, tag and assignee filters: a
// follow-up is due when it falls on or before the local day of `now`; a tag
// matches a name of the lead's "tags" or "tag_names".
bool localLeadMatches(const nlohmann::json& lead, const LeadFilters& filters, const platform::DateTime& now);

}  // namespace hub::crm
