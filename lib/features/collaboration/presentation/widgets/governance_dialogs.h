#pragma once
// The questions of a collaboration's governance actions. Each confirm button
// runs its request itself and stays busy until the answer; the dialog then
// closes with the request's outcome (none: cancelled or dismissed, and
// nothing was sent).

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_governance.h"
#include "features/collaboration/presentation/providers/collaboration_record_actions.h"

namespace hub::collaboration {

using GovernanceRequest = std::function<engine::Task<RecordOutcome>()>;

inline constexpr const char* kAskRequestDeletion =
    "Request deletion of this collaboration? If no other member needs to approve, it is cancelled at once.";
inline constexpr const char* kAskApproveDeletion = "Approve the deletion? The collaboration will be cancelled.";
// "Remove <name> from this collaboration?"
std::string askRemoveMember(const std::string& name);

// A question (under `title`, when given) with "Cancel" and `confirmLabel`,
// filled in the error colour when `destructive`.
engine::Task<std::optional<RecordOutcome>> askThenRun(engine::BuildContext& context, std::string question,
                                                      std::string confirmLabel, bool destructive,
                                                      GovernanceRequest request, std::string title = {});

// "Review change before approving": the record's current values beside the
// proposed ones, and "Confirm Approve", which runs `approve`.
engine::Task<std::optional<RecordOutcome>> showPendingChangeReview(engine::BuildContext& context,
                                                                   PendingChangeDetail detail,
                                                                   GovernanceRequest approve);

}  // namespace hub::collaboration
