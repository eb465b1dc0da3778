#include "features/crm/presentation/widgets/crm_list_kit.h"

#include "core/theme/app_theme_scope.h"

namespace hub::crm {

using namespace engine;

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
      row.push_back(TextButton(
          {.onPressed = props.busy ? Callback() : action.onPressed, .label = action.label, .icon = action.icon}));
    }
    return Box({.padding = EdgeInsets::symmetric(16, 8),
                .color = t.colorScheme.surfaceContainerHighest,
                .shadows = {Shadow{.color = 0x33000000, .offset = {0, -1}, .blur = 4}}},
               Row({.spacing = 8}, std::move(row)));
  }
};

}  // namespace

Node CrmBulkActionBar(CrmBulkActionBarProps props) { return make<BulkActionBar>(std::move(props)); }

}  // namespace hub::crm
