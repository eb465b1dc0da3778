#pragma once
// leadDetailProvider: one lead's page record, read when its page first
// watches it and again on each invalidation (a pull, a change made there).
// The answer of a superseded read is dropped, so the latest read is shown.

#include "features/crm_leads/data/lead_detail.h"
#include "platform/state/future_provider.h"

namespace hub::crm_leads {

inline const auto leadDetailProvider =
    platform::FutureProvider<LeadDetail>::family<crm::CrmLeadRef>(readLeadDetail, true);

}  // namespace hub::crm_leads
