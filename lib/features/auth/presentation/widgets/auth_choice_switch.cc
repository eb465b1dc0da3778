/*
 * Builds a row of equally wide buttons of which one is marked as chosen. It keeps no state: the
 * caller passes the selected index, learns of a tap through `onSelected`, and must build the
 * switch again with the new index for the highlight to move.
 */
#include "features/auth/presentation/widgets/auth_choice_switch.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::auth {

using namespace engine;

Node authChoiceSwitch(BuildContext& context, std::vector<AuthChoice> choices, int selected,
                      std::function<void(int)> onSelected) {
  const auto& s = theme::themeOf(context).colorScheme;
  std::vector<Node> segments;
  for (int i = 0; i < int(choices.size()); ++i) {
    // An index outside the list, such as -1, matches no segment, so nothing is highlighted.
    const bool chosen = i == selected;
    ButtonStyle style;
    style.background = chosen ? s.primary : colors::transparent;
    style.foreground = chosen ? colors::white : s.onSurfaceVariant;
    style.radius = BorderRadius::all(10);
    // Narrow insets and text: two equal halves of the sign-in card must hold
    // "Customer / Buyer" with its icon.
    style.padding = EdgeInsets::symmetric(6, 10);
    style.textStyle = TextStyle{.fontSize = 13, .fontWeight = chosen ? 600 : 500};
    // The callback holds its own copies of `onSelected` and `i`, because it runs after this
    // function has returned. A tap on the chosen segment is reported too.
    segments.push_back(Expanded(TextButton({.onPressed = [onSelected, i] { onSelected(i); },
                                            .label = choices[i].label,
                                            .icon = choices[i].icon,
                                            .fullWidth = true,
                                            .style = style,
                                            .semantics = {.label = choices[i].label, .role = SemanticRole::Tab}})));
  }
  return Box({.padding = EdgeInsets::all(4),
              .color = theme::AppTheme::accentTint(context, s.primary, 0.06, 0.12),
              .radius = BorderRadius::all(14)},
             Row({.spacing = 4}, std::move(segments)));
}

}  // namespace hub::auth
