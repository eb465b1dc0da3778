/*
 * Turns a lead's JSON into the texts the form edits, and those texts back into a request body. The
 * two directions mirror each other: leadFormFieldsOf joins the tag names with commas and
 * tagNamesOf splits them again. leadFormPayload consults the original lead just to decide whether
 * an emptied assignee, amount or tag list is sent as cleared or left out of the body.
 */
#include "features/crm_leads/data/lead_form_payload.h"

#include <cmath>
#include <stdexcept>

#include "core/utils/decimal_amount.h"
#include "core/utils/text.h"
#include "platform/json/json_fields.h"
#include "platform/json/number_text.h"

namespace hub::crm_leads {

using nlohmann::json;

namespace {

// Whole floats lose their fraction, so 2500.0 fills the field as "2500" while 2500.5 goes through
// dump() and keeps its digits. The 1e15 bound keeps the cast within what int64 and a double both
// hold exactly. A missing or null value gives an empty text.
std::string textForm(const json& lead, const char* key) {
  const auto it = lead.find(key);
  if (it == lead.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_float()) {
    const double value = it->get<double>();
    if (std::floor(value) == value && std::fabs(value) < 1e15) return std::to_string(std::int64_t(value));
  }
  return it->dump();
}

// True when there is something to clear: a new lead, a missing key, null and an empty array all
// count as nothing.
bool had(const std::optional<json>& original, const char* key) {
  if (!original) return false;
  const auto it = original->find(key);
  if (it == original->end() || it->is_null()) return false;
  if (it->is_array()) return !it->empty();
  return true;
}

json textOrNull(const std::string& text) {
  const std::string trimmed = trim(text);
  return trimmed.empty() ? json(nullptr) : json(trimmed);
}

}  // namespace

json tagNamesOf(const std::string& text) {
  json names = json::array();
  std::size_t start = 0;
  // The <= lets the last piece through and still ends: for "a,b" the second pass finds no comma,
  // takes "b" up to size 3 and sets start to 4. Empty text makes one pass and adds nothing.
  while (start <= text.size()) {
    const auto comma = std::min(text.find(',', start), text.size());
    const std::string piece = trim(std::string_view(text).substr(start, comma - start));
    if (!piece.empty()) names.push_back(piece);
    start = comma + 1;
  }
  return names;
}

LeadFormFields leadFormFieldsOf(const json& lead) {
  LeadFormFields f;
  f.name = textForm(lead, "name");
  f.phone = textForm(lead, "contact_phone");
  f.email = textForm(lead, "contact_email");
  f.company = textForm(lead, "company_name");
  f.stage = platform::optionalText(lead, "stage").value_or("new");
  f.priority = platform::optionalText(lead, "priority").value_or("normal");
  f.assignee = platform::optionalInt(lead, "assigned_to_user_id");
  f.source = textForm(lead, "source");
  f.orderId = textForm(lead, "order_id");
  f.productsInterest = textForm(lead, "products_interest");
  f.estimatedValue = textForm(lead, "estimated_value_mwk");
  f.address = textForm(lead, "address");
  f.notes = textForm(lead, "notes");
  if (const auto it = lead.find("tags"); it != lead.end() && it->is_array()) {
    for (const auto& tag : *it) {
      if (!tag.is_object()) continue;
      if (!f.tags.empty()) f.tags += ", ";
      f.tags += platform::textOr(tag, "name", "");
    }
  }
  return f;
}

json leadFormPayload(const LeadFormFields& f, const std::optional<json>& original) {
  json body = json::object();
  body["name"] = trim(f.name);
  body["contact_phone"] = textOrNull(f.phone);
  body["contact_email"] = textOrNull(f.email);
  body["company_name"] = textOrNull(f.company);
  body["stage"] = f.stage;
  body["priority"] = f.priority;
  // Three outcomes: the chosen id, null when the edited lead had an assignee and now has none, or
  // no key at all.
  if (f.assignee)
    body["assigned_to_user_id"] = *f.assignee;
  else if (had(original, "assigned_to_user_id"))
    body["assigned_to_user_id"] = nullptr;
  body["source"] = textOrNull(f.source);
  if (const std::string order = trim(f.orderId); !order.empty()) {
    const auto id = platform::parseInteger(order);
    if (!id) throw std::invalid_argument("Marketplace order ID must be a whole number");
    body["order_id"] = *id;
  }
  body["products_interest"] = textOrNull(f.productsInterest);
  if (!f.estimatedValue.empty()) {
    // A text that does not parse stops the whole body; tooLarge only picks which message the user
    // gets.
    const auto value = DecimalAmount::parse(f.estimatedValue);
    if (!value)
      throw std::invalid_argument(DecimalAmount::tooLarge(f.estimatedValue) ? kAmountTooLargeMessage
                                                                            : "Estimated value must be a number");
    // A whole amount goes as an integer, any other exactly as typed.
    if (const auto whole = platform::parseInteger(value->exactText()))
      body["estimated_value_mwk"] = *whole;
    else
      body["estimated_value_mwk"] = value->toJson();
  } else if (had(original, "estimated_value_mwk")) {
    body["estimated_value_mwk"] = nullptr;
  }
  body["address"] = textOrNull(f.address);
  // An empty array clears the tags, and is sent only if the original had some.
  if (json names = tagNamesOf(f.tags); !names.empty())
    body["tag_names"] = std::move(names);
  else if (had(original, "tags"))
    body["tag_names"] = json::array();
  body["notes"] = textOrNull(f.notes);
  return body;
}

}  // namespace hub::crm_leads
