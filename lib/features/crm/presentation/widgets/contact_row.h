#pragma once
// One row of the contacts list: a lead (its "type" is "lead") or a booking
// client (anything else), with how to reach it and when to follow up.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::crm {

// The "phone" and the follow-up day joined by " · ", either alone, or empty.
std::string contactRowSubtitle(const nlohmann::json& contact);

bool isLeadContact(const nlohmann::json& contact);

struct ContactRowProps {
  const nlohmann::json* contact = nullptr;
  // The pipeline for the stage badge; empty while it loads.
  const std::vector<nlohmann::json>* stages = nullptr;
  engine::Callback onTap;
  // Bulk mode: a lead shows a check box in place of its badge; neither kind
  // shows a chevron.
  bool bulkMode = false;
  bool selected = false;
  engine::ValueChanged<bool> onSelected;
};
engine::Node ContactRow(ContactRowProps props);

}  // namespace hub::crm
