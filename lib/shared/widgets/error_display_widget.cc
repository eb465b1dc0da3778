/*
 * Shows an error as an icon in a disc, a message and, when a retry callback is given, a button.
 * The content is centred in the available height and scrolls if it needs more. The glyph rule is a
 * separate function, which the list status bar also uses for its own retry button.
 */
#include "shared/widgets/error_display_widget.h"

#include <algorithm>
#include <cctype>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

std::string retryGlyph(const std::optional<std::string>& retryLabel) {
  if (!retryLabel) return "refresh";
  std::string lower = *retryLabel;
  // Going through unsigned char keeps tolower defined for the non-ASCII bytes of a translated
  // label.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.find("back") != std::string::npos ? "list" : "refresh";
}

Node ErrorDisplayWidget::build(BuildContext&) const {
  auto props = this->props;
  return LayoutBuilder([props](BuildContext& context, BoxConstraints constraints) -> Node {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    BoxProps circle{.padding = EdgeInsets::all(20), .color = s.errorContainer, .shape = BoxShape::Circle};
    if (!t.isDark()) circle.shadows = theme::AppTheme::cardShadow(theme::Brightness::Light);
    TextStyle m = t.textTheme.titleMedium;
    m.color = s.onSurface;
    std::vector<Node> column;
    column.push_back(Box(std::move(circle), Icon(props.icon, {.size = 48, .color = s.error})));
    column.push_back(SizedBox(std::nullopt, 20));
    column.push_back(Text(props.message, {.style = m, .align = TextAlign::Center}));
    // Without a callback no button is drawn, and retryLabel has no effect.
    if (props.onRetry) {
      column.push_back(SizedBox(std::nullopt, 24));
      column.push_back(FilledButton({.onPressed = props.onRetry,
                                     .label = props.retryLabel.value_or(kDefaultRetryLabel),
                                     .icon = retryGlyph(props.retryLabel)}));
    }
    BoxProps area{.alignment = Alignment::center()};
    // The 64 is the scroll view's padding of 32 above and below: a height of 600 gives a minimum
    // of 536, and 536 + 64 fills the viewport exactly without making it scroll. Heights under 64
    // would go negative, hence the clamp to 0.
    if (constraints.hasBoundedHeight()) area.minHeight = std::max(0.0, constraints.maxHeight - 64);
    return ScrollView({.padding = EdgeInsets::all(32)},
                      Box(std::move(area), Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min},
                                                  std::move(column))));
  });
}

}  // namespace hub::widgets
