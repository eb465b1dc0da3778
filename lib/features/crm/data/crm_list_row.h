#pragma once
// CrmListRow: one row of the CRM's list in either configuration, decoded
// once: a lead of "/crm/leads" (or of the device's store, or of the home's
// and the pipeline's lists) or a row of "/crm/contacts", which is a lead
// ("type" "lead") or a booking client (any other type).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/crm/data/crm_lead_ref.h"
#include "platform/intl/date_time.h"

namespace hub::crm {

struct CrmListRow {
  bool isLead = true;                              // false: a booking client of the contacts
  std::optional<CrmLeadRef> ref;                   // none for a record without a usable "id"
  std::optional<std::string> name;                 // "name", when text
  std::optional<std::string> stage;                // "stage", when text
  std::string phone;                               // a lead's "contact_phone", a contact's "phone"; empty when absent
  std::string email;                               // a lead's "contact_email"
  std::optional<platform::DateTime> nextFollowUp;  // "next_follow_up_at", when a date-time
  std::optional<std::string> syncStatus;           // the device's "sync_status"
  // "assigned_to_user_id" as sent; empty for a null; none when absent.
  std::optional<std::string> assignedTo;

  // A lead record. Numbers in "contact_phone" and "contact_email" read as
  // written; an "id" neither an integer nor a non-empty text gives no ref.
  static CrmListRow fromLead(const nlohmann::json& lead);
  // A contact row: its integer "id", "type", "name", text "phone", "stage"
  // and "next_follow_up_at".
  static CrmListRow fromContact(const nlohmann::json& contact);

  std::optional<std::int64_t> serverId() const { return ref ? ref->serverId() : std::nullopt; }
  std::optional<std::string> localId() const { return ref ? ref->localId() : std::nullopt; }

  bool operator==(const CrmListRow&) const = default;
};

// One page of a list answer: its "items" (the objects; for the contacts only
// those with an integer "id") and its "total" (0 when absent).
struct CrmRowsPage {
  std::vector<CrmListRow> rows;
  std::int64_t total = 0;

  static CrmRowsPage ofLeads(const nlohmann::json& answer);
  static CrmRowsPage ofContacts(const nlohmann::json& answer);
};

}  // namespace hub::crm
