/*
 * Draws an icon on a themed background chip.
 */
#include "shared/widgets/quorvel_icon_chip.h"

#include "core/theme/quorvel_layout.h"

namespace hub::widgets {

using namespace engine;

Node QuorvelIconChip::build(BuildContext& context) const {
  BoxProps box = theme::QuorvelLayout::iconChip(context, props.color).toBoxProps();
  // Replaces the theme's padding with the caller's; the defaults give a chip 36 across, 20 + 2 ×
  // 8.
  box.padding = EdgeInsets::all(props.padding);
  return Box(std::move(box), Icon(props.icon, {.size = props.size, .color = props.color}));
}

}  // namespace hub::widgets
