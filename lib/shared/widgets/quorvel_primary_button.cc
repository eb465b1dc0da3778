/*
 * Builds the button as a pure function of its props and the current theme. One enabled test, made
 * once per build, decides both whether the callback and action are passed on and which of three
 * looks is used, so look and behaviour cannot disagree.
 */
#include "shared/widgets/quorvel_primary_button.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/brand_progress_indicator.h"

namespace hub::widgets {

using namespace engine;

Node QuorvelPrimaryButton::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  bool enabled = quorvelPrimaryButtonEnabled(props);
  TextStyle label = t.textTheme.labelLarge;
  label.color = colors::white;
  label.fontWeight = 700;
  label.letterSpacing = 0.2;

  std::vector<Node> row;
  // Loading puts the spinner before the label rather than in place of it, so the text stays
  // readable.
  if (props.isLoading) {
    row.push_back(make<BrandProgressIndicator>(20.0));
    row.push_back(SizedBox(10, std::nullopt));
  }
  row.push_back(Text(props.label, {.style = label, .maxLines = 1, .softWrap = false}));

  ButtonStyle style;
  style.foreground = colors::white;
  style.padding = EdgeInsets::symmetric(24, 15);
  style.radius = BorderRadius::all(12);
  style.textStyle = label;
  // Disabled is tested first, so a loading button is flat in light and dark themes alike; only the
  // enabled light look gets a gradient and shadow.
  if (!enabled) {
    style.background = t.colorScheme.surfaceContainerHighest;
  } else if (t.isDark()) {
    style.background = Color(0xFFFF7A00);
  } else {
    style.gradient = theme::quorvelExtras(t).accentGradient;
    style.shadows = {Shadow{Color(0xFFFF7A00).withOpacity(0.35), {0, 6}, 16, 0}};
  }
  return FilledButton({
      .onPressed = enabled ? props.onPressed : Callback{},
      .action = enabled ? props.action : Action{},
      .child = Row({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min}, std::move(row)),
      .actionKey = props.actionKey,
      .fullWidth = true,
      .style = std::move(style),
      .semantics = {.label = props.label, .role = SemanticRole::Button},
  });
}

}  // namespace hub::widgets
