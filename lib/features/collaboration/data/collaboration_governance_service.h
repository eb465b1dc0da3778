#pragma once
// CollaborationGovernanceService: the answers a collaboration runs by,
// online only: the review and approval of a pending change, the requests to
// remove a member and to delete the collaboration, and the answers to them.
// Nothing is kept or retried; every failure is raised.

#include <cstdint>
#include <memory>
#include <string>

#include "core/network/api_client.h"
#include "features/collaboration/data/collaboration_governance.h"
#include "platform/state/provider.h"

namespace hub::collaboration {

class CollaborationGovernanceService {
 public:
  explicit CollaborationGovernanceService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET ".../pending-changes/<changeId>/detail", read in the answer's key order.
  engine::Task<PendingChangeDetail> pendingChangeDetail(std::int64_t id, std::int64_t changeId) const;
  // POST ".../pending-changes/<changeId>/approve".
  engine::Task<void> approvePendingChange(std::int64_t id, std::int64_t changeId) const;

  // POST ".../request-member-removal"; true when the member was removed at once.
  engine::Task<bool> requestMemberRemoval(std::int64_t id, std::int64_t memberUserId) const;
  // POST ".../removal-requests/<requestId>/approve" (or "/reject").
  engine::Task<void> answerRemoval(std::int64_t id, std::int64_t requestId, bool approve) const;

  // POST ".../request-deletion"; true when the collaboration was cancelled at once.
  engine::Task<bool> requestDeletion(std::int64_t id) const;
  // POST ".../deletion-requests/<requestId>/approve" (or "/reject").
  engine::Task<void> answerDeletion(std::int64_t id, std::int64_t requestId, bool approve) const;

 private:
  // The answer's "status" ("" when it has none); an answer that is neither
  // an object nor empty is refused.
  engine::Task<std::string> postForStatus(std::string path, RequestData body) const;

  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<CollaborationGovernanceService> createCollaborationGovernanceService(platform::Ref ref);

inline const auto collaborationGovernanceServiceProvider =
    platform::Provider<std::shared_ptr<CollaborationGovernanceService>>(createCollaborationGovernanceService,
                                                                        "collaborationGovernanceServiceProvider");

}  // namespace hub::collaboration
