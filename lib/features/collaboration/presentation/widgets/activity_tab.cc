/*
 * Lays out activities, hatch results and losses one under another, from lists the page has already
 * loaded. For every section the build adds a heading with its add callback, then either an
 * empty-state panel or one card with a row per record. The tab keeps no state and changes no
 * record itself: a press hands over to a callback from the props, and new data shows when the page
 * builds the tab again with new props.
 */
#include "features/collaboration/presentation/widgets/activity_tab.h"

#include <vector>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/collaboration_tab_empty_state.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::collaboration {

using namespace engine;

namespace {

// A bullet is written only before a part that follows text already in `out`, so a skipped part
// leaves no stray separator: "Harvest", "" and "Jan 5, 2025" give "Harvest • Jan 5, 2025".
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += " • ";
    out += part;
  }
  return out;
}

Node header(std::string title, std::string icon, const Callback& add) {
  return make<widgets::SectionHeader>(widgets::SectionHeaderProps{
      .title = std::move(title), .actionLabel = "Add", .onAction = add, .icon = std::move(icon)});
}

Node rowsCard(std::vector<Node> rows) {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
      .padding = EdgeInsets::symmetric(0, 8)});
}

}  // namespace

std::string activitySubtitle(const ActivityRecord& r) {
  return joined({capitalised(r.activityType), r.valueAmount, collaborationDateText(r.recordDate)});
}

std::string lossSubtitle(const LossRecord& r) {
  // The emptiness test has to come before the prefix is added: with "Qty: " in front, `joined`
  // would no longer see an empty part and would print the bare label.
  return joined({r.quantity.empty() ? std::string() : "Qty: " + r.quantity, collaborationDateText(r.recordDate)});
}

Node ActivityTab::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  // Captures by reference, which holds because the lambda is called only while this build runs. Do
  // not store it in a callback.
  auto tile = [&](const std::string& icon, Color colour, std::string title, std::string subtitle, Node trailing) {
    return ListTile({.leading = Icon(icon, {.color = colour}),
                     .title = Text(std::move(title), {.maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                     .subtitle = Text(std::move(subtitle), {.style = t.textTheme.bodySmall}),
                     .trailing = std::move(trailing)});
  };
  std::vector<Node> list;
  const auto& records = props.records;

  list.push_back(header("Activity", "agriculture", props.addActivity));
  if (records.activities.empty()) {
    list.push_back(collaborationTabEmptyState("content_paste", "No activity yet",
                                              "Add any collaboration activity (harvest, sale, loss, etc.)"));
  } else {
    std::vector<Node> rows;
    for (const ActivityRecord& r : records.activities) {
      // Copies for the menu's action, which runs on a press after this build has returned; `r` is
      // captured by value for the same reason, as it refers into this component's props.
      auto edit = props.editActivity;
      auto remove = props.deleteActivity;
      Node menu = MenuButton({.items = {{.label = "Edit"}, {.label = "Delete"}},
                              .action = [edit, remove, r](int chosen) -> Task<void> {
                                // `chosen` is the position in `items` above, so reordering the
                                // labels means changing these tests too. With no callback set, or
                                // another index, control falls through to `ready()` and nothing is
                                // called.
                                if (chosen == 0 && edit) return edit(r);
                                if (chosen == 1 && remove) return remove(r);
                                return ready();
                              },
                              .tooltip = "Activity actions"});
      rows.push_back(tile("eco", kCollaborationOrange, r.title, activitySubtitle(r), std::move(menu)));
    }
    list.push_back(rowsCard(std::move(rows)));
  }

  list.push_back(header("Hatch results", "egg", props.addHatch));
  if (records.hatches.empty()) {
    list.push_back(collaborationTabEmptyState("egg", "No hatch records yet", "Record hatch results to track outcomes"));
  } else {
    std::vector<Node> rows;
    for (const HatchRecord& r : records.hatches)
      rows.push_back(tile("pets", kCollaborationOrange, r.chicksHatched + " chicks hatched",
                          collaborationDateText(r.recordDate), {}));
    list.push_back(rowsCard(std::move(rows)));
  }

  list.push_back(header("Losses", "warning", props.addLoss));
  if (records.losses.empty()) {
    list.push_back(collaborationTabEmptyState("warning", "No loss records yet", "Record losses for transparency"));
  } else {
    std::vector<Node> rows;
    for (const LossRecord& r : records.losses)
      rows.push_back(tile("remove_circle", t.colorScheme.error, r.itemType, lossSubtitle(r), {}));
    list.push_back(rowsCard(std::move(rows)));
  }
  // The list has a single child, the column, so all the rows are made in this one build whether or
  // not they are in view.
  return ListView(
      {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(list))},
      EdgeInsets::all(16));
}

}  // namespace hub::collaboration
