#pragma once
// showActivityFormSheet: the "Log activity" sheet that records one contact
// with a lead or a booking client, and then offers to open the matching
// channel (dialler, SMS, WhatsApp, mail) with what was written. Completes
// with true when an activity was saved, nothing otherwise.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/crm/data/crm_lead_ref.h"
#include "platform/intl/date_time.h"

namespace hub::crm_leads {

struct ActivityTarget {
  std::optional<crm::CrmLeadRef> leadId;  // wins when both are given
  std::optional<std::int64_t> clientId;
};

engine::Task<std::optional<bool>> showActivityFormSheet(engine::BuildContext& context, std::optional<std::string> email,
                                                        std::optional<std::string> phone, ActivityTarget target);

// "Follow-up: 2026-12-20 14:30:00" in local time, or "Set next follow-up".
std::string followUpButtonLabel(const std::optional<platform::DateTime>& followUp);

}  // namespace hub::crm_leads
