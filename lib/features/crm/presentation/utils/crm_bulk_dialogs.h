#pragma once
// The two dialogs of bulk mode on the CRM lists: tags to add and remove, and
// the team member to assign the selected leads to.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/ui.h"

namespace hub::crm {

// The tag dialog's answer: "add" (the typed names, trimmed, blanks dropped,
// in typed order) and/or "remove" (the chips chosen, in the order chosen);
// nothing when both are empty.
std::optional<nlohmann::json> bulkTagChanges(const std::string& addText, const std::vector<std::string>& removals);

// Completes with the changes, or nothing for "Cancel", an empty answer or
// any other closing.
engine::Task<std::optional<nlohmann::json>> showCrmBulkTagDialog(engine::BuildContext& context,
                                                                 std::vector<nlohmann::json> tags);

struct BulkAssignResult {
  std::optional<std::int64_t> assigneeUserId;  // none: unassign
};

// Completes with the choice on "Assign" ("Unassigned" gives a result without
// an id), nothing on "Cancel" or any other closing.
engine::Task<std::optional<BulkAssignResult>> showCrmBulkAssignDialog(engine::BuildContext& context,
                                                                      std::vector<nlohmann::json> members);

// The bulk bodies the dialogs give, without "ids" (the page adds its
// selection); none when the user cancels or chooses nothing.
// {"assigned_to_user_id": the chosen member's user id, or null}.
engine::Task<std::optional<nlohmann::json>> askCrmBulkAssignBody(engine::BuildContext& context,
                                                                 std::vector<nlohmann::json> members);
// "tag_names_add" and/or "tag_names_remove".
engine::Task<std::optional<nlohmann::json>> askCrmBulkTagsBody(engine::BuildContext& context,
                                                               std::vector<nlohmann::json> tags);
// "Delete selected leads?" with `message`, "Cancel" and "Delete"; true only
// for "Delete".
engine::Task<bool> confirmCrmBulkDelete(engine::BuildContext& context, std::string message);

}  // namespace hub::crm
