/*
 * Draws a spinner centred in its space, in one of two forms. loadingIsCompact chooses from the
 * caller's flag and the height on offer: the small form is a bare spinner, the large one adds a
 * disc in light themes and the message below.
 */
#include "shared/widgets/loading_widget.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "platform/spinner/fading_circle.h"

namespace hub::widgets {

using namespace engine;

bool loadingIsCompact(bool compact, const BoxConstraints& c) {
  // A height of exactly 100 is not compact, and an unbounded one is compact only on request.
  return compact || (c.hasBoundedHeight() && c.maxHeight < 100);
}

Node LoadingWidget::build(BuildContext&) const {
  auto props = this->props;
  return LayoutBuilder([props](BuildContext& context, BoxConstraints constraints) -> Node {
    const auto& t = theme::themeOf(context);
    Color primary = t.colorScheme.primary;
    // The message also serves as the spinner's accessibility label, so the compact form still
    // carries it though it draws no text. Capturing by reference is fine because the lambda is
    // called only within this builder run.
    auto spinner = [&](double size) {
      return SizedBox(size, size,
                      make<platform::spinner::FadingCircle>(platform::spinner::FadingCircleProps{
                          .color = primary,
                          .size = size,
                          .semantics = {.label = props.message.value_or(""), .role = SemanticRole::ProgressBar}}));
    };
    if (loadingIsCompact(props.compact, constraints)) return Center(spinner(22));
    Node big = spinner(44);
    // The padding makes the white disc 84 across: 44 + 2 × 20. Dark themes show the spinner
    // directly on the page.
    if (!t.isDark()) {
      big = Box({.padding = EdgeInsets::all(20),
                 .color = colors::white,
                 .shape = BoxShape::Circle,
                 .shadows = theme::AppTheme::cardShadow(theme::Brightness::Light)},
                std::move(big));
    }
    std::vector<Node> column{std::move(big)};
    if (props.message) {
      TextStyle s = t.textTheme.bodyMedium;
      s.color = t.colorScheme.onSurfaceVariant;
      column.push_back(SizedBox(std::nullopt, 20));
      column.push_back(Text(*props.message, {.style = s, .align = TextAlign::Center}));
    }
    return Center(Padding(EdgeInsets::all(32), Column({.size = MainAxisSize::Min}, std::move(column))));
  });
}

}  // namespace hub::widgets
