/*
 * Lays out a tab's title and its action widgets in one row on the page's background colour, and
 * exposes the row as a header to assistive technology.
 */
#include "shared/widgets/nested_tab_header.h"

#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

Node NestedTabHeader::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  TextStyle title = t.textTheme.titleLarge;
  title.fontWeight = 800;
  title.letterSpacing = -0.25;
  std::vector<Node> row;
  // Expanded takes the spare width, which pushes the actions to the trailing edge.
  row.push_back(Expanded(Text(props.title, {.style = title})));
  for (const auto& a : props.actions) row.push_back(a);
  return WithSemantics(
      {.label = props.title, .role = SemanticRole::Header},
      Box({.padding = EdgeInsets::ltrb(16, 8, 8, 8), .color = t.scaffoldBackground}, Row(std::move(row))));
}

}  // namespace hub::widgets
