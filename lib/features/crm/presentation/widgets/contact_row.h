#pragma once
// One row of the contacts list: a lead or a booking client, with how to
// reach it and when to follow up.

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/crm/data/crm_list_row.h"
#include "features/crm/data/crm_stages.h"

namespace hub::crm {

// The phone and the follow-up day joined by " · ", either alone, or empty.
std::string contactRowSubtitle(const CrmListRow& contact);

struct ContactRowProps {
  const CrmListRow* contact = nullptr;
  // The pipeline for the stage badge; empty while it loads.
  const std::vector<CrmStage>* stages = nullptr;
  engine::Callback onTap;
  // Bulk mode: a lead shows a check box in place of its badge; neither kind
  // shows a chevron.
  bool bulkMode = false;
  bool selected = false;
  engine::ValueChanged<bool> onSelected;
};
engine::Node ContactRow(ContactRowProps props);

}  // namespace hub::crm
