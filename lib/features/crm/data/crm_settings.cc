/*
 * Loads what the CRM settings page shows and writes its edits back through the engagement and CRM
 * services. Reading awaits one call after another, so a call that throws ends the read with no
 * settings returned. Saving stages first asks for the leads of every removed stage, and sends the
 * new list only when none turn up.
 */
#include "features/crm/data/crm_settings.h"

#include "features/crm/data/crm_service.h"
#include "features/engagement/data/engagement_service.h"
#include "platform/json/json_fields.h"

namespace hub::crm {

using nlohmann::json;

namespace {
constexpr const char* kReminderKey = "crm_follow_up_reminders";
}  // namespace

std::string CrmStagesDraft::savedLabel(const std::string& key) const {
  std::string label = key;
  for (const auto& stage : saved)
    if (platform::textOr(stage, "stage_key", "") == key) label = platform::textOr(stage, "label", key);
  return label;
}

engine::Task<CrmSettings> readCrmSettings(std::shared_ptr<engagement::EngagementService> engagement,
                                          std::shared_ptr<CrmService> crm) {
  CrmSettings settings;
  auto reading = engagement->getNotificationPreferences();
  const json preferences = co_await reading;
  const json* reminders = platform::member(preferences, kReminderKey);
  // Only a JSON boolean false turns reminders off; 0 or the text "false" leaves them on.
  settings.followUpReminders = !(reminders && *reminders == false);
  auto listing = crm->listPipelineStages();
  settings.stages.saved = co_await listing;
  settings.stages.editor = CrmStageEditor(settings.stages.saved);
  auto tagging = crm->tagRecords();
  settings.tags = co_await tagging;
  auto counting = crm->countLeadConflicts();
  settings.conflictCount = co_await counting;
  co_return settings;
}

engine::Task<void> saveFollowUpReminders(std::shared_ptr<engagement::EngagementService> engagement, bool on) {
  auto saving = engagement->updateNotificationPreferences(json{{kReminderKey, on}});
  co_await saving;
}

engine::Task<std::optional<std::string>> saveCrmStages(std::shared_ptr<CrmService> crm, CrmStagesDraft draft) {
  const std::vector<json> stages = draft.editor.stages();
  for (const auto& key : draft.editor.removedKeys(draft.saved)) {
    // One lead is enough to block the removal, so a page of one suffices.
    auto counting = crm->listLeads(1, 1, key);
    const json answer = co_await counting;
    const json* items = platform::member(answer, "items");
    // Either sign counts: an answer without "total" but with one record in "items" still stops the
    // save.
    if (platform::optionalInt(answer, "total").value_or(0) > 0 || (items && items->is_array() && !items->empty()))
      co_return draft.savedLabel(key);
  }
  auto saving = crm->updatePipelineStages(stages);
  co_await saving;
  co_return std::nullopt;
}

}  // namespace hub::crm
