/*
 * Builds the shared controls of the CRM lists as plain nodes from the values passed in. The chip
 * builders return vectors that fit CrmFilterChipRow, and a tap goes straight to the caller's
 * callback. Nothing here remembers a choice, so the caller must store it and rebuild with the new
 * `chosen` or count for the controls to show it.
 */
#include "features/crm/presentation/widgets/crm_list_kit.h"

#include "core/theme/app_theme_scope.h"

namespace hub::crm {

using namespace engine;

// The hint doubles as the accessibility label, since the field is given no visible label.
Node CrmSearchField(CrmSearchFieldProps props) {
  return TextField({.controller = props.controller,
                    .hint = props.hint,
                    .prefixIcon = "search",
                    .action = KeyboardAction::Search,
                    .onSubmitted = std::move(props.onSubmitted),
                    .filled = false,
                    .semantics = {.label = props.hint}});
}

Node CrmFilterChipRow(std::vector<Node> chips) {
  if (chips.empty()) return SizedBox(0, 0);
  return ScrollView({.axes = ScrollAxes::Horizontal, .showScrollbar = false}, Row({.spacing = 8}, std::move(chips)));
}

namespace {

class BulkActionBar final : public StatelessComponent {
 public:
  explicit BulkActionBar(CrmBulkActionBarProps props) : props(std::move(props)) {}
  CrmBulkActionBarProps props;

  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    std::vector<Node> row{Text(std::to_string(props.selectedCount) + " selected", {.style = t.textTheme.titleSmall}),
                          Spacer()};
    for (const auto& action : props.actions) {
      // Actions that carry `action` share one key across the bar, which ties them together while
      // one of them runs. Those with only `onPressed` are left out of that key.
      row.push_back(TextButton({.onPressed = action.onPressed,
                                .action = action.action,
                                .label = action.label,
                                .icon = action.icon,
                                .actionKey = action.action ? "crm/bulk" : ""}));
    }
    return Box({.padding = EdgeInsets::symmetric(16, 8),
                .color = t.colorScheme.surfaceContainerHighest,
                .shadows = {Shadow{.color = 0x33000000, .offset = {0, -1}, .blur = 4}}},
               Row({.spacing = 8}, std::move(row)));
  }
};

}  // namespace

Node CrmBulkActionBar(CrmBulkActionBarProps props) { return make<BulkActionBar>(std::move(props)); }

namespace {

engine::Node filterChip(std::string label, bool selected, std::function<void(bool)> onTap) {
  return engine::Chip({.variant = engine::ChipVariant::Filter,
                       .label = std::move(label),
                       .selected = selected,
                       .onSelected = std::move(onTap)});
}

}  // namespace

// `chosen` without a value selects the first chip. An id that belongs to no listed member leaves
// every chip unselected.
std::vector<engine::Node> crmAssigneeChips(const std::vector<CrmTeamMember>& members,
                                           std::optional<std::int64_t> chosen, bool tapAgainClears,
                                           std::function<void(std::optional<std::int64_t>)> onChosen) {
  std::vector<engine::Node> chips;
  if (members.empty()) return chips;
  // The chip's new state is ignored: tapping this one reports no assignee even when it is already
  // selected.
  chips.push_back(filterChip("Any assignee", !chosen, [onChosen](bool) { onChosen(std::nullopt); }));
  for (const auto& member : members) {
    const auto id = member.userId;
    // Without a user id there is nothing to filter by, so the member gets no chip.
    if (!id) continue;
    std::string name = member.name;
    if (name == "Team member") name = "Member";
    chips.push_back(filterChip(name, chosen == *id, [onChosen, tapAgainClears, id = *id](bool on) {
      // With member 7 chosen, tapping that chip again arrives as `on` false: the callback gets
      // none when `tapAgainClears` is set, otherwise 7 again. Tapping an unselected chip reports
      // its id in both cases.
      onChosen(on || !tapAgainClears ? std::optional<std::int64_t>(id) : std::nullopt);
    }));
  }
  return chips;
}

std::vector<engine::Node> crmTagChips(const std::vector<CrmTag>& tags, const std::optional<std::string>& chosen,
                                      bool tapAgainClears, std::function<void(std::optional<std::string>)> onChosen) {
  std::vector<engine::Node> chips;
  if (tags.empty()) return chips;
  chips.push_back(filterChip("All tags", !chosen, [onChosen](bool) { onChosen(std::nullopt); }));
  for (const auto& tag : tags) {
    const std::string& name = tag.name;
    // The lambda captures its own copy of the name, although `name` is a reference here, so the
    // callback does not depend on `tags` living on.
    chips.push_back(filterChip(name, chosen == name, [onChosen, tapAgainClears, name](bool on) {
      onChosen(on || !tapAgainClears ? std::optional<std::string>(name) : std::nullopt);
    }));
  }
  return chips;
}

}  // namespace hub::crm
