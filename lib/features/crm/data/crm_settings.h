#pragma once
// CrmSettings: what the CRM settings page edits: the follow-up reminders
// preference, the pipeline stages being edited against the list the server
// holds, the tags and the count of leads in conflict.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/crm/data/crm_stage_editor.h"
#include "features/crm/data/crm_tag.h"

namespace hub::engagement {
class EngagementService;
}

namespace hub::crm {

class CrmService;

// The stages being edited and the list as the server last held it: what a
// save compares against. The records go back whole, with the keys the
// editor does not know, so they stay maps inside the editor.
struct CrmStagesDraft {
  CrmStageEditor editor;
  std::vector<nlohmann::json> saved;

  // The saved stage's label for the key, else the key.
  std::string savedLabel(const std::string& key) const;
  void markSaved() { saved = editor.stages(); }
};

struct CrmSettings {
  bool followUpReminders = true;
  CrmStagesDraft stages;
  std::vector<CrmTag> tags;
  std::int64_t conflictCount = 0;
};

// The preference (absent or null counts as on: only an explicit false turns
// it off), the stages, the tags and the conflicts, one after another.
engine::Task<CrmSettings> readCrmSettings(std::shared_ptr<engagement::EngagementService> engagement,
                                          std::shared_ptr<CrmService> crm);
engine::Task<void> saveFollowUpReminders(std::shared_ptr<engagement::EngagementService> engagement, bool on);

// Saves the edited stages, unless a stage removed still holds leads: then
// nothing is saved and the answer is that stage's saved label. A stage with
// leads is not removed on the server, as its leads would sit in a stage no
// screen shows.
engine::Task<std::optional<std::string>> saveCrmStages(std::shared_ptr<CrmService> crm, CrmStagesDraft draft);

}  // namespace hub::crm
