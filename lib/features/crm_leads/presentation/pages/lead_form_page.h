#pragma once
// LeadFormPage: writes one lead: a new one, one made from a marketplace
// order (then opened in this form for completion), or an existing one, by
// its server id or, before its first sync, its local id.

#include <cstdint>
#include <optional>

#include "engine/ui/component.h"
#include "features/crm/data/crm_lead_ref.h"

namespace hub::crm_leads {

class LeadFormPage final : public engine::StatefulComponent {
 public:
  explicit LeadFormPage(std::optional<crm::CrmLeadRef> lead = std::nullopt,
                        std::optional<std::int64_t> orderId = std::nullopt)
      : lead(std::move(lead)), orderId(orderId) {}
  std::optional<crm::CrmLeadRef> lead;  // set: edit mode
  std::optional<std::int64_t> orderId;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::crm_leads
