#pragma once
// The governance actions of a collaboration's detail page: approving a
// reviewed pending change, removing a member and deleting the collaboration,
// and the answers to those requests. Each gives the one-line message of its
// outcome and, on success, loads the page again. Bound to the page's
// notifier: nothing resumes once it is gone.

#include <cstdint>
#include <optional>

#include "features/collaboration/data/collaboration_governance.h"
#include "features/collaboration/presentation/providers/collaboration_detail_notifier.h"
#include "features/collaboration/presentation/providers/collaboration_record_actions.h"

namespace hub::collaboration {

// The change's detail for the review; the message of its failure otherwise.
struct ReviewOutcome {
  std::optional<PendingChangeDetail> detail;
  std::string message;
};

engine::Task<ReviewOutcome> reviewPendingChange(CollaborationDetailNotifier& detail, std::int64_t changeId);
engine::Task<RecordOutcome> approvePendingChange(CollaborationDetailNotifier& detail, std::int64_t changeId);
engine::Task<RecordOutcome> requestMemberRemoval(CollaborationDetailNotifier& detail, std::int64_t memberUserId);
engine::Task<RecordOutcome> answerRemoval(CollaborationDetailNotifier& detail, std::int64_t requestId, bool approve);
engine::Task<RecordOutcome> requestDeletion(CollaborationDetailNotifier& detail);
engine::Task<RecordOutcome> answerDeletion(CollaborationDetailNotifier& detail, std::int64_t requestId, bool approve);

}  // namespace hub::collaboration
