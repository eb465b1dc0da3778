/*
 * Builds the band as a stretched column in a rounded box: icon and text in the first row, the
 * trailing nodes in a second. One colour serves twice, as given for the icon and through
 * accentTint at 0.16 for the background.
 */
#include "features/collaboration/presentation/widgets/collaboration_tint_band.h"

#include "core/theme/app_theme.h"

namespace hub::collaboration {

using namespace engine;

Node CollaborationTintBand(BuildContext& context, const std::string& icon, std::string text, Color colour,
                           std::vector<Node> trailing) {
  std::vector<Node> column{Row({.crossAxis = CrossAxisAlignment::Start, .spacing = 12},
                               {Icon(icon, {.color = colour}), Expanded(Text(std::move(text)))})};
  // Left out when there is nothing to show, so the column's spacing of 10 adds no blank strip
  // under the text.
  if (!trailing.empty()) column.push_back(Row({.mainAxis = MainAxisAlignment::End, .spacing = 8}, std::move(trailing)));
  return Box(
      {.padding = EdgeInsets::all(14),
       .color = theme::AppTheme::accentTint(context, colour, 0.16),
       .radius = BorderRadius::all(12)},
      Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10}, std::move(column)));
}

}  // namespace hub::collaboration
