/*
 * Builds a tappable card from an icon chip, a title with optional subtitle, and a chevron. The
 * text column expands, which keeps the chevron at the far edge.
 */
#include "shared/widgets/commerce_nav_tile.h"

#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::widgets {

using namespace engine;

Node CommerceNavTile::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  std::vector<Node> column{Text(props.title, {.style = t.textTheme.titleMedium})};
  // An empty subtitle counts as none, so it leaves no blank line under the title.
  if (props.subtitle && !props.subtitle->empty())
    column.push_back(
        Text(*props.subtitle, {.style = t.textTheme.bodySmall, .maxLines = 2, .overflow = TextOverflow::Ellipsis}));
  Node row =
      Row({make<QuorvelIconChip>(QuorvelIconChipProps{props.icon, props.color, 22, 10}), SizedBox(12, std::nullopt),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min}, std::move(column))),
           Icon("chevron_right", {.color = t.colorScheme.onSurfaceVariant})});
  // The tap handler wraps the padding, so the space around the row responds as well. The bottom
  // margin keeps stacked tiles 8 apart.
  return make<QuorvelCard>(QuorvelCardProps{
      .child = Gesture({.onTap = props.onTap, .ink = true, .inkRadius = BorderRadius::all(12)},
                       Padding(EdgeInsets::symmetric(16, 12), std::move(row))),
      .margin = EdgeInsets::ltrb(0, 0, 0, 8),
  });
}

}  // namespace hub::widgets
