#pragma once
// The Activity tab of a collaboration's detail page: its activity records,
// hatch results and losses, each section with "Add" and an empty state.
// Activity rows carry a menu (Edit, Delete); hatch and loss rows none. A
// view of what the page loaded: every control calls one of its actions.

#include <functional>
#include <string>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration_activity.h"

namespace hub::collaboration {

struct ActivityTabProps {
  ActivityTabRecords records;
  engine::Callback addActivity, addHatch, addLoss;
  std::function<engine::Task<void>(const ActivityRecord&)> editActivity, deleteActivity;
};

class ActivityTab final : public engine::StatelessComponent {
 public:
  explicit ActivityTab(ActivityTabProps props) : props(std::move(props)) {}
  ActivityTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// The rows' subtitles: parts left out when empty, joined by " • ".
std::string activitySubtitle(const ActivityRecord& record);
std::string lossSubtitle(const LossRecord& record);

}  // namespace hub::collaboration
