#pragma once
// LeadDetailPage: one lead with its contact buttons, quotes, timeline and
// stage history, and its life-cycle actions (stage, convert, merge, delete).
// A lead not yet synced, or any lead while offline, shows the local copy and
// the activities logged on this device.

#include "engine/ui/component.h"
#include "features/crm/data/crm_lead_ref.h"

namespace hub::crm_leads {

class LeadDetailPage final : public engine::StatefulComponent {
 public:
  explicit LeadDetailPage(crm::CrmLeadRef lead) : lead(std::move(lead)) {}
  crm::CrmLeadRef lead;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
