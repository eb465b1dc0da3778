#pragma once
// The Members tab of a collaboration's detail page: the summary (status,
// currency, purpose, distribution), the owner's settings and buttons, the
// deletion waiting for an answer, the viewer's invitation, the pending
// removals and changes, and the members. A view of what the page loaded:
// every control calls one of the page's actions.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_governance.h"

namespace hub::collaboration {

// An action on one request, member or change, by its id.
using IdAction = std::function<engine::Task<void>(std::int64_t id)>;

struct MembersTabProps {
  Collaboration collaboration;
  GovernanceRecords governance;
  bool owner = false;
  bool invited = false;
  std::optional<std::int64_t> viewerId;

  engine::Action invite, accept, decline;
  // One of the two settings, the other none.
  std::function<engine::Task<void>(std::optional<std::string> status, std::optional<std::string> distributionMode)>
      updateSettings;
  engine::Action setManualPercentages;
  engine::Action requestDeletion;
  IdAction approveDeletion, rejectDeletion;
  // The member's user id and name (the question names them).
  std::function<engine::Task<void>(std::int64_t userId, std::string name)> requestRemoval;
  IdAction approveRemoval, rejectRemoval;
  IdAction approvePendingChange;
};

class MembersTab final : public engine::StatelessComponent {
 public:
  explicit MembersTab(MembersTabProps props) : props(std::move(props)) {}
  MembersTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// Whether the owner may ask to remove `member`: "accepted" and not "owner"
// exactly, a user id that is not the viewer's.
bool removable(const CollaborationMember& member, std::optional<std::int64_t> viewerId);

}  // namespace hub::collaboration
