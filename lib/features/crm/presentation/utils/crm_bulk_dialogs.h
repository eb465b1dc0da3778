#pragma once
// The two dialogs of bulk mode on the CRM lists: tags to add and remove, and
// the team member to assign the selected leads to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/crm/data/crm_bulk_change.h"
#include "features/crm/data/crm_tag.h"
#include "features/crm/data/crm_team_members.h"

namespace hub::crm {

// The tag dialog's answer: the names to add (typed, trimmed, blanks dropped,
// in typed order) and to remove (the chips chosen, in the order chosen);
// nothing when both are empty.
std::optional<CrmTagChanges> bulkTagChanges(const std::string& addText, const std::vector<std::string>& removals);

// Completes with the changes, or nothing for "Cancel", an empty answer or
// any other closing.
engine::Task<std::optional<CrmTagChanges>> showCrmBulkTagDialog(engine::BuildContext& context,
                                                                std::vector<CrmTag> tags);

struct BulkAssignResult {
  std::optional<std::int64_t> assigneeUserId;  // none: unassign
};

// Completes with the choice on "Assign" ("Unassigned" gives a result without
// an id), nothing on "Cancel" or any other closing.
engine::Task<std::optional<BulkAssignResult>> showCrmBulkAssignDialog(engine::BuildContext& context,
                                                                      std::vector<CrmTeamMember> members);

// The bulk changes the dialogs give, for the page to send with its
// selection; none when the user cancels or chooses nothing.
// The chosen member's user id, or unassigned.
engine::Task<std::optional<CrmBulkChange>> askCrmBulkAssignBody(engine::BuildContext& context,
                                                                std::vector<CrmTeamMember> members);
// The tags to add and/or remove.
engine::Task<std::optional<CrmBulkChange>> askCrmBulkTagsBody(engine::BuildContext& context, std::vector<CrmTag> tags);
// "Delete selected leads?" with `message`, "Cancel" and "Delete"; true only
// for "Delete".
engine::Task<bool> confirmCrmBulkDelete(engine::BuildContext& context, std::string message);

}  // namespace hub::crm
