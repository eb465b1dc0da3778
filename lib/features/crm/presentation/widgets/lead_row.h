#pragma once
// One lead in a CRM list: its name, how to reach it and when to follow up,
// with its stage and sync badges.

#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/crm/data/crm_list_row.h"

namespace hub::crm {

// The colour of a lead's icon wherever a lead is a card.
inline constexpr engine::Color kLeadTeal = 0xFF00897B;

// "Follow-up " and the local day ("Mar 5") of the next follow-up; empty
// without one.
std::string followUpText(const CrmListRow& row);

// The phone, else the e-mail; then " · Follow-up " and the follow-up's local
// day ("Mar 5") when there is one; trimmed.
std::string leadRowSubtitle(const CrmListRow& lead);

// Where a tap on the lead goes: "/crm/leads/<id>", or
// "/crm/leads/local/<uuid>" for a lead not yet synced; none for a record
// without a usable id.
std::optional<std::string> leadLocation(const CrmListRow& lead);

struct LeadRowProps {
  const CrmListRow* lead = nullptr;
  engine::Callback onTap;
  // A check box before the badges (bulk mode); none without.
  std::optional<bool> selected;
  engine::ValueChanged<bool> onSelected;
};
engine::Node LeadRow(LeadRowProps props);

}  // namespace hub::crm
