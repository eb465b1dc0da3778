/*
 * Lays out the Members tab from its props: a summary card, pending removals, pending changes and
 * the member list. MembersTab::build makes a short-lived MembersTabBuilder, whose methods append
 * sections or rows to the vectors they are given, and returns the finished node tree. Controls
 * appear only when the viewer's role, the record's state and the matching action in the props all
 * allow them. The tab keeps no state: a press calls an action from the props, and its effect is
 * seen when new props arrive.
 */
#include "features/collaboration/presentation/widgets/members_tab.h"

#include <glib.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/collaboration/data/collaboration_activity.h"
#include "features/collaboration/presentation/widgets/collaboration_card.h"
#include "features/collaboration/presentation/widgets/tab_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::collaboration {

using namespace engine;

namespace {

// `value` is what is compared and sent to the update action, `label` is what the user reads.
struct Choice {
  const char* value;
  const char* label;
};
// The values must be in lower case, because settingPicker lowers the current value before
// comparing. Their order here is the order in the drop-down.
constexpr Choice kStatuses[] = {{"active", "Active"}, {"completed", "Completed"}, {"cancelled", "Cancelled"}};
constexpr Choice kModes[] = {{"proportional", "Proportional"}, {"equal", "Equal split"}, {"manual", "Manual"}};

Node section(std::string title, std::string icon, std::string actionLabel = {}, Callback onAction = {}) {
  return make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = std::move(title),
                                                                  .actionLabel = std::move(actionLabel),
                                                                  .onAction = std::move(onAction),
                                                                  .icon = std::move(icon)});
}

Node leadingIcon(BuildContext& context, const std::string& icon, Color colour) {
  return Box({.width = 36,
              .height = 36,
              .alignment = Alignment::center(),
              .color = theme::AppTheme::accentTint(context, colour, 0.14),
              .radius = BorderRadius::all(10)},
             Icon(icon, {.size = 20, .color = colour}));
}

// A drop-down of `choices` at `current` (lower-cased); a value outside them
// is one more entry, shown as it is, that changes nothing.
Node settingPicker(const std::string& label, const Choice* choices, std::size_t count, const std::string& current,
                   std::function<void(std::string)> choose) {
  // Relies on `selected` being negative until a choice matches; the test after the loop reads that
  // as "no match".
  DropdownProps d{.label = label};
  const std::string lowered = toLowerCase(current);
  for (std::size_t i = 0; i < count; ++i) {
    d.items.push_back({choices[i].label});
    if (lowered == choices[i].value) d.selected = int(i);
  }
  // A status outside the three known ones becomes a fourth entry at index 3 and is selected, so
  // the drop-down shows the real value and does not pretend to be one of the choices.
  if (d.selected < 0) {
    d.items.push_back({statusLabel(current)});
    d.selected = int(count);
  }
  // Copied into strings of their own and captured by value, since the callback is run long after
  // this function has returned.
  std::vector<std::string> values;
  for (std::size_t i = 0; i < count; ++i) values.emplace_back(choices[i].value);
  d.onChanged = [values, choose](int i) {
    // The extra entry has no counterpart in `values`: with three choices its index 3 fails the
    // size test and nothing is sent.
    if (i >= 0 && std::size_t(i) < values.size()) choose(values[std::size_t(i)]);
  };
  return Dropdown(std::move(d));
}

// The first character of the trimmed name, upper-cased; "?" for a blank name.
std::string memberInitial(const std::string& fullName) {
  const std::string name = trim(fullName);
  // The text has to be checked first, as g_utf8_get_char gives undefined results on invalid UTF-8.
  // Invalid names get the same "?" as blank ones.
  if (name.empty() || !g_utf8_validate(name.c_str(), gssize(name.size()), nullptr)) return "?";
  // g_unichar_to_utf8 writes at most 6 bytes and no terminator, so the zeroed buffer of 8 supplies
  // the end of the string. Working on the whole character turns "élise" into "É", where a single
  // byte would be broken text.
  char out[8] = {};
  g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(name.c_str())), out);
  return out;
}

Node idButtons(const std::optional<std::int64_t>& id, const IdAction& approve, const IdAction& reject,
               const std::string& key) {
  // Both actions and an id are needed, or neither button is shown. The empty Node tests as false,
  // which deletionBox uses to leave out its button row.
  if (!id || !approve || !reject) return {};
  const std::int64_t which = *id;
  // Both buttons carry the same key, built from the prefix and the id: "collaboration-removal-"
  // with id 7 gives "collaboration-removal-7". The prefix keeps equal ids of removals and
  // deletions apart.
  return Row({.size = MainAxisSize::Min, .spacing = 4},
             {TextButton({.action = [approve, which] { return approve(which); },
                          .label = "Approve",
                          .icon = "check_circle",
                          .actionKey = key + std::to_string(which)}),
              TextButton({.action = [reject, which] { return reject(which); },
                          .label = "Reject",
                          .icon = "cancel",
                          .actionKey = key + std::to_string(which)})});
}

// Keeps the context, props and theme at hand while one build runs. It is gone before a button can
// be pressed, so callbacks must copy what they need out of p_ and never capture `this`.
class MembersTabBuilder {
 public:
  MembersTabBuilder(BuildContext& context, const MembersTabProps& props)
      : context_(context), p_(props), t_(theme::themeOf(context)) {}

  Node build() {
    // The summary always leads. removals and changes add their heading and card only when they
    // have entries, while the Members section is there even with no members.
    std::vector<Node> list{summary()};
    removals(list);
    changes(list);
    // The header takes a plain callback, so the invite task is handed to detach instead of being
    // awaited. Label and callback depend on the same test, so one is not given without the other.
    list.push_back(section("Members", "people", p_.owner && p_.invite ? "Invite" : "",
                           p_.owner && p_.invite ? Callback([invite = p_.invite] { detach(invite()); }) : Callback()));
    list.push_back(members());
    return ListView(
        {Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(list))},
        EdgeInsets::all(16));
  }

 private:
  // Collects the card's rows from top to bottom: status and currency, purpose, distribution, then
  // the parts that depend on the viewer or on a pending deletion.
  Node summary() {
    const Collaboration& c = p_.collaboration;
    const Color colour = statusColour(c.status);
    std::vector<Node> rows;
    rows.push_back(Row(
        {.spacing = 8},
        {Box({.padding = EdgeInsets::symmetric(10, 4),
              .color = theme::AppTheme::accentTint(context_, colour, 0.14),
              .radius = BorderRadius::all(12)},
             Text(statusLabel(c.status), {.style = {.fontSize = 12, .fontWeight = 600, .color = colour}})),
         Spacer(),
         Text(c.currency, {.style = t_.textTheme.labelMedium.merged({.color = t_.colorScheme.onSurfaceVariant})})}));
    rows.push_back(Column(
        {.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
        {Text("Purpose", {.style = t_.textTheme.titleSmall}), Text(c.purpose, {.style = t_.textTheme.bodyMedium})}));
    rows.push_back(Row({.spacing = 6}, {Icon("pie_chart", {.size = 18, .color = t_.colorScheme.onSurfaceVariant}),
                                        Expanded(Text("Distribution: " + statusLabel(c.distributionMode),
                                                      {.style = t_.textTheme.bodyMedium}))}));
    if (p_.owner) ownerControls(rows);
    if (p_.governance.pendingDeletion) rows.push_back(deletionBox(*p_.governance.pendingDeletion));
    // Accept and Decline are offered as a pair, and only if both actions exist. They share one
    // action key because they are two answers to the same invitation.
    if (p_.invited && p_.accept && p_.decline)
      rows.push_back(Row(
          {.spacing = 12},
          {Expanded(FilledButton(
               {.action = p_.accept, .label = "Accept", .icon = "check", .actionKey = "collaboration-answer"})),
           Expanded(OutlinedButton(
               {.action = p_.decline, .label = "Decline", .icon = "close", .actionKey = "collaboration-answer"}))}));
    return tabCard(
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12}, std::move(rows)));
  }

  // Adds the owner's controls to the summary. The caller tests for ownership; this method does
  // not.
  void ownerControls(std::vector<Node>& rows) {
    const Collaboration& c = p_.collaboration;
    // A copy for the two callbacks below, which outlive the builder. It may be empty, so each
    // tests it before the call.
    auto update = p_.updateSettings;
    rows.push_back(Row(
        {.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
        {Expanded(settingPicker("Status", kStatuses, std::size(kStatuses), c.status,
                                [update](std::string v) {
                                  // The first argument is the status and the second the
                                  // distribution mode; the one left empty is not being set by this
                                  // picker.
                                  if (update) detach(update(v, std::nullopt));
                                })),
         Expanded(settingPicker("Distribution", kModes, std::size(kModes), c.distributionMode, [update](std::string v) {
           if (update) detach(update(std::nullopt, v));
         }))}));
    // Goes by the mode in the props, not by what was just picked, so the button appears once the
    // collaboration comes back with "manual".
    if (toLowerCase(c.distributionMode) == "manual" && p_.setManualPercentages)
      rows.push_back(
          OutlinedButton({.action = p_.setManualPercentages, .label = "Set manual percentages", .icon = "tune"}));
    // No new deletion request is offered for a cancelled collaboration or while one is already
    // pending.
    if (toLowerCase(c.status) != "cancelled" && !p_.governance.pendingDeletion && p_.requestDeletion) {
      const Color error = t_.colorScheme.error;
      rows.push_back(OutlinedButton({.action = p_.requestDeletion,
                                     .label = "Request delete collaboration",
                                     .icon = "delete",
                                     .style = {.foreground = error, .borderColor = error}}));
    }
  }

  Node deletionBox(const DeletionRequest& d) {
    const Color error = t_.colorScheme.error;
    std::vector<Node> column{
        Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 8},
            {Icon("pending_actions", {.size = 20, .color = error}),
             Expanded(Text("Deletion requested by " + d.requestedByName, {.style = t_.textTheme.bodyMedium}))})};
    // The member who asked for the deletion cannot answer it here, and an unknown viewer gets no
    // buttons either; both still see who requested it.
    if (p_.viewerId && d.requestedByUserId != p_.viewerId)
      if (Node buttons = idButtons(d.id, p_.approveDeletion, p_.rejectDeletion, "collaboration-deletion-"))
        column.push_back(Row({.mainAxis = MainAxisAlignment::End}, {std::move(buttons)}));
    return Box(
        {.padding = EdgeInsets::all(12),
         .color = theme::AppTheme::accentTint(context_, t_.colorScheme.errorContainer, 0.5),
         .radius = BorderRadius::all(12)},
        Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8}, std::move(column)));
  }

  // The shape shared by removals, changes and members. `trailing` may be an empty Node, which is
  // how callers say that a row has no button.
  Node row(Node leading, std::string title, std::string subtitle, Node trailing) {
    return ListTile({.leading = std::move(leading),
                     .title = Text(std::move(title), {.maxLines = 2, .overflow = TextOverflow::Ellipsis}),
                     .subtitle = Text(std::move(subtitle), {.style = t_.textTheme.bodySmall}),
                     .trailing = std::move(trailing)});
  }

  Node rowsCard(std::vector<Node> rows) {
    return tabCard(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
                   EdgeInsets::symmetric(0, 8));
  }

  void removals(std::vector<Node>& list) {
    // Returns before adding the heading, so an empty list leaves no section behind.
    if (p_.governance.pendingRemovals.empty()) return;
    list.push_back(section("Pending removals", "pending_actions"));
    std::vector<Node> rows;
    for (const auto& r : p_.governance.pendingRemovals)
      rows.push_back(row(leadingIcon(context_, "person_remove", kCollaborationOrange), "Remove " + r.memberName,
                         "Requested by " + r.requestedByName,
                         idButtons(r.id, p_.approveRemoval, p_.rejectRemoval, "collaboration-removal-")));
    list.push_back(rowsCard(std::move(rows)));
  }

  void changes(std::vector<Node>& list) {
    if (p_.governance.pendingChanges.empty()) return;
    list.push_back(section("Pending changes", "pending"));
    std::vector<Node> rows;
    for (const auto& c : p_.governance.pendingChanges) {
      Node approve;
      // Approval needs a change id, a known viewer who is not the requester, and an action. If one
      // is missing, `approve` stays an empty Node and the row is shown without a button.
      if (c.id && p_.viewerId && c.requestedByUserId != p_.viewerId && p_.approvePendingChange) {
        const std::int64_t id = *c.id;
        // Id and action are captured by value, as `c` refers into the props and the press comes
        // later.
        approve = FilledButton({.action = [a = p_.approvePendingChange, id] { return a(id); },
                                .label = "Approve",
                                .actionKey = "collaboration-change-" + std::to_string(id)});
      }
      rows.push_back(row(leadingIcon(context_, "edit_note", kCollaborationOrange),
                         capitalised(c.action) + " " + c.recordType + " #" + c.recordId,
                         "Requested by " + c.requestedByName, std::move(approve)));
    }
    list.push_back(rowsCard(std::move(rows)));
  }

  // One row per member, in the collaboration's own order and whatever their status; removable
  // limits only the button, not the row.
  Node members() {
    std::vector<Node> rows;
    for (const auto& m : p_.collaboration.members) {
      const std::string initial = memberInitial(m.fullName);
      Node avatar = Box({.width = 40,
                         .height = 40,
                         .alignment = Alignment::center(),
                         .color = theme::AppTheme::accentTint(context_, kCollaborationOrange, 0.16),
                         .shape = BoxShape::Circle},
                        Text(initial, {.style = {.fontWeight = 700, .color = kCollaborationOrange}}));
      Node remove;
      // removable returns true only for a member with a userId, which is what makes the
      // dereference on the next line valid. Keep that check if the rule changes.
      if (p_.owner && p_.requestRemoval && removable(m, p_.viewerId)) {
        const std::int64_t user = *m.userId;
        // The name goes along with the id, so the receiver can name the member without looking it
        // up again.
        remove = TextButton({.action = [r = p_.requestRemoval, user, n = m.fullName] { return r(user, n); },
                             .label = "Remove",
                             .icon = "person_remove",
                             .actionKey = "collaboration-remove-" + std::to_string(user),
                             .style = {.foreground = t_.colorScheme.error}});
      }
      rows.push_back(
          row(std::move(avatar), m.fullName, capitalised(m.role) + " • " + capitalised(m.status), std::move(remove)));
    }
    return rowsCard(std::move(rows));
  }

  // References, not copies: the context, props and theme must outlive the builder, which holds as
  // it is used within a single build call.
  BuildContext& context_;
  const MembersTabProps& p_;
  const theme::ThemeDescription& t_;
};

}  // namespace

// Status and role are compared exactly, so "Accepted" would not qualify. With viewer 5, an
// accepted non-owner with id 8 is removable and the member with id 5 is not. If the viewer is
// unknown, the comparison with viewerId excludes nobody who has an id.
bool removable(const CollaborationMember& member, std::optional<std::int64_t> viewerId) {
  return member.status == "accepted" && member.userId && member.userId != viewerId && member.role != "owner";
}

// The builder is a temporary that ends with this statement, so the returned nodes must not refer
// back to it.
Node MembersTab::build(BuildContext& context) const { return MembersTabBuilder(context, props).build(); }

}  // namespace hub::collaboration
