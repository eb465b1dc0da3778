/*
 * Draws one count as a rounded pill and turns a list of counts into a wrapping row of such pills,
 * joining each number with its suffix.
 */
#include "features/engagement/presentation/widgets/today_chip.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::engagement {

using namespace engine;

Node TodayChip::build(BuildContext& context) const {
  const auto& scheme = theme::themeOf(context).colorScheme;
  IconProps iconProps{.size = 16};
  // Otherwise the icon keeps the default colour of its properties.
  if (highlighted) iconProps.color = kTodayHighlight;
  return Box(
      {.padding = EdgeInsets::symmetric(10, 6),
       .color = highlighted ? theme::AppTheme::accentTint(context, kTodayHighlight) : scheme.surfaceContainerHighest,
       .radius = BorderRadius::all(20)},
      Row({.size = MainAxisSize::Min, .spacing = 6},
          {Icon(icon, iconProps), Text(label, {.style = {.fontSize = 12}})}));
}

Node todayChips(const std::vector<TodayCount>& counts) {
  std::vector<Node> chips;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const auto& c = counts[i];
    // The index test spares the first count: {0, 4, 0} gives two chips, "0…" and "4…". Negative
    // counts are dropped like 0.
    if (i > 0 && c.count <= 0) continue;
    chips.push_back(make<TodayChip>(std::to_string(c.count) + c.suffix, c.icon, c.highlighted));
  }
  return Wrap({.spacing = 8, .runSpacing = 8}, std::move(chips));
}

}  // namespace hub::engagement
