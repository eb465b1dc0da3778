/*
 * Builds the pill from a single colour: the text and icon use it as it is, the fill its tint and
 * the border a partly transparent version.
 */
#include "features/admin/presentation/widgets/admin_pill.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::admin {

using namespace engine;

Color adminTint(BuildContext& context, Color color) { return theme::AppTheme::accentTint(context, color, 0.14, 0.24); }

Node AdminPill::build(BuildContext& context) const {
  // A copy of the theme's style, so the colour, weight and size set below stay within this pill.
  TextStyle style = theme::themeOf(context).textTheme.labelSmall;
  style.color = props.color;
  style.fontWeight = 700;
  if (props.compact) style.fontSize = 10;
  std::vector<Node> content;
  if (!props.icon.empty()) {
    content.push_back(Icon(props.icon, {.size = props.compact ? 13.0 : 15.0, .color = props.color}));
    content.push_back(SizedBox(5, std::nullopt));
  }
  content.push_back(Text(props.label, {.style = style}));
  return Box({.padding = props.compact ? EdgeInsets::symmetric(8, 4) : EdgeInsets::symmetric(10, 6),
              .color = adminTint(context, props.color),
              .border = BorderSide{.color = props.color.withAlpha(95), .width = 1},
              .radius = BorderRadius::all(100)},
             Row({.size = MainAxisSize::Min}, std::move(content)));
}

}  // namespace hub::admin
