/*
 * Lays out one row from left to right: accent bar, optional icon tile, title and optional action.
 * The theme supplies the text styles, the icon colour and the bar's light-mode gradient, while the
 * action keeps one fixed orange in both themes.
 */
#include "shared/widgets/section_header.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

Node SectionHeader::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  const Color primary = t.colorScheme.primary;
  std::vector<Node> row;
  BoxProps bar{.width = 4.0, .height = 22.0, .radius = BorderRadius::all(6)};
  if (t.isDark())
    bar.color = Color(0xFFFF7A00);
  else
    bar.gradient = theme::quorvelExtras(t).accentGradient;
  row.push_back(Box(std::move(bar)));
  row.push_back(SizedBox(12, std::nullopt));
  // The gap after the icon is added inside this branch, so a header without an icon has a single
  // 12 gap between bar and title.
  if (!props.icon.empty()) {
    row.push_back(Box({.padding = EdgeInsets::all(8),
                       .color = theme::AppTheme::accentTint(t, primary, 0.12, 0.22),
                       .radius = BorderRadius::all(8)},
                      Icon(props.icon, {.size = 18, .color = primary})));
    row.push_back(SizedBox(12, std::nullopt));
  }
  TextStyle title = t.textTheme.titleLarge;
  title.fontWeight = 800;
  title.letterSpacing = -0.25;
  // Expanded gives the title whatever width the other items leave, which also pushes the action to
  // the far end of the row.
  row.push_back(Expanded(Text(props.title, {.style = title})));
  // A label without a callback, or the reverse, shows nothing rather than a dead button.
  if (!props.actionLabel.empty() && props.onAction) {
    TextStyle action = t.textTheme.labelLarge;
    action.color = Color(0xFFE06800);
    ButtonStyle style;
    style.foreground = Color(0xFFE06800);
    style.padding = EdgeInsets::symmetric(12, 8);
    row.push_back(
        TextButton({.onPressed = props.onAction,
                    .child = Row({.size = MainAxisSize::Min, .spacing = 4},
                                 {Text(props.actionLabel, {.style = action, .maxLines = 1, .softWrap = false}),
                                  Icon("arrow_forward", {.size = 16, .color = Color(0xFFE06800)})}),
                    .style = std::move(style),
                    .semantics = {.label = props.actionLabel, .role = SemanticRole::Button}}));
  }
  return Padding(EdgeInsets::ltrb(0, 4, 0, 12), Row(std::move(row)));
}

}  // namespace hub::widgets
