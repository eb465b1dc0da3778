#pragma once
// One lead in a CRM list: its name, how to reach it and when to follow up,
// with its stage and sync badges.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::crm {

// The colour of a lead's icon wherever a lead is a card.
inline constexpr engine::Color kLeadTeal = 0xFF00897B;

// "Follow-up " and the local day ("Mar 5") of "next_follow_up_at"; empty
// when it is absent or not a date-time.
std::string followUpText(const nlohmann::json& record);

// The phone, else the e-mail; then " · Follow-up " and the follow-up's local
// day ("Mar 5") when "next_follow_up_at" is a date-time; trimmed.
std::string leadRowSubtitle(const nlohmann::json& lead);

// Where a tap on the lead goes: "/crm/leads/<id>", or
// "/crm/leads/local/<uuid>" for a lead not yet synced; none for a record
// without a usable id.
std::optional<std::string> leadLocation(const nlohmann::json& lead);

struct LeadRowProps {
  const nlohmann::json* lead = nullptr;
  engine::Callback onTap;
  // A check box before the badges (bulk mode); none without.
  std::optional<bool> selected;
  engine::ValueChanged<bool> onSelected;
};
engine::Node LeadRow(LeadRowProps props);

}  // namespace hub::crm
