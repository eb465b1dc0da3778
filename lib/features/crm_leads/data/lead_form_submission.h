#pragma once
// What the lead form reads and writes through the CRM service: the lead
// being edited as it loaded (its fields, and the record an update is
// compared with) and the body the form's fields make.

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/crm/data/crm_lead_ref.h"
#include "features/crm_leads/data/lead_form_payload.h"

namespace hub::crm {
class CrmService;
}

namespace hub::crm_leads {

class LeadFormOriginal {
 public:
  explicit LeadFormOriginal(nlohmann::json lead) : lead_(std::move(lead)) {}
  LeadFormFields fields() const { return leadFormFieldsOf(lead_); }
  const nlohmann::json& record() const { return lead_; }

 private:
  nlohmann::json lead_;
};

struct LeadFormSubmission {
  nlohmann::json body;

  // Throws std::invalid_argument with the text to show, as leadFormPayload.
  static LeadFormSubmission of(const LeadFormFields& fields, const std::optional<LeadFormOriginal>& original);
};

engine::Task<LeadFormOriginal> readLeadForm(std::shared_ptr<crm::CrmService> service, crm::CrmLeadRef lead);
// Updates `editing`, or creates a lead without one.
engine::Task<void> submitLeadForm(std::shared_ptr<crm::CrmService> service, std::optional<crm::CrmLeadRef> editing,
                                  LeadFormSubmission submission);
// The lead made from a marketplace order: its integer id, none when the
// answer names none.
engine::Task<std::optional<std::int64_t>> leadFromOrder(std::shared_ptr<crm::CrmService> service, std::int64_t orderId);

}  // namespace hub::crm_leads
