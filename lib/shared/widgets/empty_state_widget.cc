/*
 * Draws a centred placeholder of icon, title, optional message and optional action, sized by the
 * room its parent gives. The layout builder passes its constraints to emptyStateIsTight, and that
 * one answer picks the icon size, gaps and padding together.
 */
#include "shared/widgets/empty_state_widget.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

// An unbounded height is never tight, and exactly 260 still gets the roomy layout.
bool emptyStateIsTight(const BoxConstraints& c) { return c.hasBoundedHeight() && c.maxHeight < 260; }

Node EmptyStateWidget::build(BuildContext&) const {
  // Copied into a local so the builder's lambda holds its own props and does not rely on this
  // component still existing when layout runs.
  auto props = this->props;
  return LayoutBuilder([props](BuildContext& context, BoxConstraints constraints) -> Node {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    bool tight = emptyStateIsTight(constraints);
    BoxProps circle{.padding = EdgeInsets::all(tight ? 16 : 24), .shape = BoxShape::Circle};
    if (t.isDark()) {
      circle.color = s.primaryContainer;
    } else {
      circle.gradient = Gradient::radial({s.primary.withOpacity(0.18), s.primary.withOpacity(0.04)});
      circle.shadows = theme::AppTheme::cardShadow(theme::Brightness::Light);
    }
    std::vector<Node> column;
    column.push_back(Box(std::move(circle), Icon(props.icon, {.size = tight ? 36.0 : 52.0, .color = s.primary})));
    column.push_back(SizedBox(std::nullopt, tight ? 16 : 24));
    column.push_back(Text(props.title, {.style = t.textTheme.titleLarge, .align = TextAlign::Center}));
    // The gap is added along with the message, so a missing message leaves no empty space.
    if (props.message) {
      TextStyle m = t.textTheme.bodyMedium;
      m.color = s.onSurfaceVariant;
      column.push_back(SizedBox(std::nullopt, 8));
      column.push_back(Text(*props.message, {.style = m, .align = TextAlign::Center}));
    }
    if (props.action) {
      column.push_back(SizedBox(std::nullopt, tight ? 16 : 28));
      column.push_back(props.action);
    }
    // At least as tall as the viewport, which lets the alignment centre short content, while
    // taller content grows past it and scrolls. With no bounded height there is nothing to centre
    // in, so the minimum is 0.
    double minHeight = constraints.hasBoundedHeight() ? constraints.maxHeight : 0;
    return ScrollView(
        Box({.minHeight = minHeight, .alignment = Alignment::center()},
            Padding(EdgeInsets::all(tight ? 20 : 32),
                    Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min}, std::move(column)))));
  });
}

}  // namespace hub::widgets
