/*
 * Draws a navigation tile whose icon, chip, gap and label sizes come from the grid cell it lands
 * in. The layout builder passes the cell's size to navTileMetrics, and the result feeds the icon
 * chip and label inside a tappable card.
 */
#include "shared/widgets/nav_tile_card.h"

#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::widgets {

using namespace engine;

NavTileMetrics navTileMetrics(double cellWidth, double cellHeight) {
  if (cellHeight < 96) return {.iconSize = 20, .chipPadding = 6, .gap = 4, .labelSize = 11};
  // Height is tested first, so a cell 90 wide and 80 high has already taken the smallest set,
  // while one 90 wide and 150 high lands here. At the lowest height, 96, two label lines still
  // fit: chip 40, gap 6, text 2 × 11 × 1.15 = 25.3 and padding 16 make 87.3.
  if (cellHeight < 112 || cellWidth < 100) return {.iconSize = 24, .chipPadding = 8, .gap = 6, .labelSize = 11};
  return {};
}

Node NavTileCard::build(BuildContext& context) const {
  const TextStyle base = theme::themeOf(context).textTheme.titleSmall;
  // The cell decides the measures, so the card is built inside the builder.
  return LayoutBuilder([p = props, base](BuildContext&, BoxConstraints cell) {
    const NavTileMetrics m = navTileMetrics(cell.maxWidth, cell.maxHeight);
    TextStyle label = base.merged({.fontSize = m.labelSize, .fontWeight = 600, .height = 1.15});
    Node content =
        Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = m.gap},
               {make<QuorvelIconChip>(QuorvelIconChipProps{p.icon, p.color, m.iconSize, m.chipPadding}),
                Text(p.label,
                     {.style = label, .align = TextAlign::Center, .maxLines = 2, .overflow = TextOverflow::Ellipsis})});
    return make<QuorvelCard>(QuorvelCardProps{.child = Center(Padding(EdgeInsets::all(8), std::move(content))),
                                              .onTap = p.onTap,
                                              .borderRadius = BorderRadius::all(16)});
  });
}

}  // namespace hub::widgets
