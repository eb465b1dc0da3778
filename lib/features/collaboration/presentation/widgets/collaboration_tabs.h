#pragma once
// The Members and Activity tabs of a collaboration's detail page (the money
// tabs are collaboration_money_tabs.h). Until their own screens come, each
// says how many records it holds; the Members tab also offers the owner the
// invitation by e-mail or phone.

#include <functional>

#include "engine/ui/ui.h"
#include "features/collaboration/data/collaboration.h"
#include "features/collaboration/data/collaboration_lists.h"

namespace hub::collaboration {

struct MembersTabProps {
  Collaboration collaboration;
  CollaborationLists lists;
  bool owner = false;
  engine::Action invite;  // the owner's "Invite"
};
class MembersTab final : public engine::StatelessComponent {
 public:
  explicit MembersTab(MembersTabProps props) : props(std::move(props)) {}
  MembersTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// Activity: its lists' counts.
struct RecordsTabProps {
  CollaborationLists lists;
};
class ActivityTab final : public engine::StatelessComponent {
 public:
  explicit ActivityTab(RecordsTabProps props) : props(std::move(props)) {}
  RecordsTabProps props;
  engine::Node build(engine::BuildContext& context) const override;
};

// "1 contribution", "0 sales"…: `singular` and `plural` after the count.
std::string recordCount(std::size_t count, const std::string& singular, const std::string& plural);

}  // namespace hub::collaboration
