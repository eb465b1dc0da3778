/*
 * Decodes list answers into rows that can be shown even when single fields are missing or have the
 * wrong type. A page is built by walking "items" and decoding each usable entry with the matching
 * row function; an answer without an "items" array gives an empty page.
 */
#include "features/crm/data/crm_list_row.h"

#include <stdexcept>

#include "platform/json/json_fields.h"

namespace hub::crm {

using nlohmann::json;

namespace {

// A value as text: text as is, numbers and flags as written; empty when
// absent or null.
std::string textOfValue(const json& record, const char* key) {
  const json* value = platform::member(record, key);
  if (!value || value->is_null()) return {};
  // dump() writes a number without quotes, so a phone sent as 5551234 reads "5551234".
  return value->is_string() ? value->get<std::string>() : value->dump();
}

std::optional<platform::DateTime> followUpOf(const json& record) {
  const auto text = platform::optionalText(record, "next_follow_up_at");
  return text ? platform::DateTime::parseIso(*text) : std::nullopt;
}

}  // namespace

CrmListRow CrmListRow::fromLead(const json& lead) {
  CrmListRow row;
  if (!lead.is_object()) return row;
  try {
    // An unusable id leaves ref empty and the rest of the row is still decoded.
    row.ref = CrmLeadRef::of(lead);
  } catch (const std::invalid_argument&) {
  }
  row.name = platform::optionalText(lead, "name");
  row.stage = platform::optionalText(lead, "stage");
  row.phone = textOfValue(lead, "contact_phone");
  row.email = textOfValue(lead, "contact_email");
  row.nextFollowUp = followUpOf(lead);
  row.syncStatus = platform::optionalText(lead, "sync_status");
  // Keeps three cases apart: an absent member leaves none, a null gives an empty text, and a value
  // gives its text.
  if (const json* assignee = platform::member(lead, "assigned_to_user_id"))
    row.assignedTo = assignee->is_null() ? std::string() : platform::textAsReceived(*assignee);
  return row;
}

CrmListRow CrmListRow::fromContact(const json& contact) {
  CrmListRow row;
  if (!contact.is_object()) return row;
  // A contact without a "type" counts as a booking client, because the fallback "" is not "lead".
  row.isLead = platform::textOr(contact, "type", "") == "lead";
  if (auto id = platform::optionalInt(contact, "id")) row.ref = CrmLeadRef::server(*id);
  row.name = platform::optionalText(contact, "name");
  row.stage = platform::optionalText(contact, "stage");
  row.phone = platform::textOr(contact, "phone", "");
  row.nextFollowUp = followUpOf(contact);
  return row;
}

CrmRowsPage CrmRowsPage::ofLeads(const json& answer) {
  CrmRowsPage page;
  if (const json* items = platform::member(answer, "items"); items && items->is_array())
    for (const auto& item : *items)
      if (item.is_object()) page.rows.push_back(CrmListRow::fromLead(item));
  page.total = platform::optionalInt(answer, "total").value_or(0);
  return page;
}

CrmRowsPage CrmRowsPage::ofContacts(const json& answer) {
  CrmRowsPage page;
  if (const json* items = platform::member(answer, "items"); items && items->is_array())
    for (const auto& item : *items)
      if (item.is_object() && platform::optionalInt(item, "id")) page.rows.push_back(CrmListRow::fromContact(item));
  // The server's total is kept as sent, so it can be larger than the rows when entries were
  // skipped above.
  page.total = platform::optionalInt(answer, "total").value_or(0);
  return page;
}

}  // namespace hub::crm
