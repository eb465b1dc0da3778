/*
 * Turns the lists in a tab's props into lines of counts. A tab's build formats the list sizes with
 * recordCount and passes the lines to counts, which lays them out in one scrolling column. Nothing
 * is kept between builds, so the numbers follow the props.
 */
#include "features/collaboration/presentation/widgets/collaboration_tabs.h"

namespace hub::collaboration {

using namespace engine;

namespace {

// The text lines come first and the nodes of `after` below them; both vectors are taken by value
// so that their contents can be moved out.
Node counts(std::vector<std::string> lines, std::vector<Node> after = {}) {
  std::vector<Node> children;
  for (auto& line : lines) children.push_back(Text(std::move(line)));
  for (auto& node : after) children.push_back(std::move(node));
  return ListView(
      {Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 8}, std::move(children))},
      EdgeInsets::all(16));
}

}  // namespace

std::string recordCount(std::size_t count, const std::string& singular, const std::string& plural) {
  return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

Node MembersTab::build(BuildContext&) const {
  std::vector<Node> after;
  // Without both the owner flag and an action to run, `after` stays empty and the tab shows counts
  // alone.
  if (props.owner && props.invite)
    after.push_back(FilledButton({.action = props.invite, .label = "Invite", .icon = "person_add"}));
  return counts({recordCount(props.collaboration.members.size(), "member", "members"),
                 recordCount(props.lists.pendingRemovals.size(), "pending removal", "pending removals"),
                 recordCount(props.lists.pendingChanges.size(), "pending change", "pending changes")},
                std::move(after));
}

Node ActivityTab::build(BuildContext&) const {
  return counts({recordCount(props.lists.activityRecords.size(), "activity record", "activity records"),
                 recordCount(props.lists.hatchRecords.size(), "hatch record", "hatch records"),
                 recordCount(props.lists.lossRecords.size(), "loss record", "loss records")});
}

}  // namespace hub::collaboration
