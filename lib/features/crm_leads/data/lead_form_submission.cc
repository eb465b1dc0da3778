/*
 * Carries the lead form between its fields and the CRM service. An edit loads through
 * readLeadForm, whose record later goes into LeadFormSubmission::of, so clearing is judged against
 * the lead as it loaded. The body is built, and may throw, before submitLeadForm starts a request.
 */
#include "features/crm_leads/data/lead_form_submission.h"

#include "features/crm/data/crm_service.h"
#include "platform/json/json_fields.h"

namespace hub::crm_leads {

LeadFormSubmission LeadFormSubmission::of(const LeadFormFields& fields,
                                          const std::optional<LeadFormOriginal>& original) {
  return {.body = leadFormPayload(fields, original ? std::optional(original->record()) : std::nullopt)};
}

engine::Task<LeadFormOriginal> readLeadForm(std::shared_ptr<crm::CrmService> service, crm::CrmLeadRef lead) {
  auto reading = service->getLead(std::move(lead));
  co_return LeadFormOriginal(co_await reading);
}

// The arguments are taken by value so the coroutine owns them across its suspension; the body is
// moved out, so a submission serves one call.
engine::Task<void> submitLeadForm(std::shared_ptr<crm::CrmService> service, std::optional<crm::CrmLeadRef> editing,
                                  LeadFormSubmission submission) {
  if (editing) {
    auto updating = service->updateLead(*editing, std::move(submission.body));
    co_await updating;
  } else {
    auto creating = service->createLead(std::move(submission.body));
    co_await creating;
  }
}

engine::Task<std::optional<std::int64_t>> leadFromOrder(std::shared_ptr<crm::CrmService> service,
                                                        std::int64_t orderId) {
  auto creating = service->createLeadFromOrder(orderId);
  const nlohmann::json lead = co_await creating;
  co_return platform::optionalInt(lead, "id");
}

}  // namespace hub::crm_leads
