#pragma once
// What the lead form sends: its texts turned into the body of a create or an
// update. A new lead leaves out what was not filled in; an edited lead sends
// as cleared what the user emptied, so the server drops it too, but never
// lets a value it cannot read (an order id or an amount) stand for "none".

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::crm_leads {

struct LeadFormFields {
  std::string name, phone, email, company, stage, priority, source, orderId, productsInterest, estimatedValue, address,
      tags, notes;
  std::optional<std::int64_t> assignee;
};

// The fields of a loaded lead, as the form shows them.
LeadFormFields leadFormFieldsOf(const nlohmann::json& lead);

// The body for the fields; `original` is the lead being edited (none for a
// new one). Throws std::invalid_argument with the text to show when the
// order id is not a whole number or the estimated value not a number.
nlohmann::json leadFormPayload(const LeadFormFields& fields, const std::optional<nlohmann::json>& original);

// "a, ,b , " → ["a", "b"].
nlohmann::json tagNamesOf(const std::string& text);

}  // namespace hub::crm_leads
