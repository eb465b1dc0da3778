/*
 * Builds a box of equal width and height, drawn as a circle, with an icon centred in it.
 */
#include "shared/widgets/circle_icon.h"

namespace hub::widgets {

using namespace engine;

Node circleIcon(std::string icon, Color background, Color foreground, std::optional<double> iconSize, double diameter) {
  IconProps props{.color = foreground};
  // Without a given size, IconProps keeps its own default.
  if (iconSize) props.size = *iconSize;
  return Box({.width = diameter,
              .height = diameter,
              .alignment = Alignment::center(),
              .color = background,
              .shape = BoxShape::Circle},
             Icon(std::move(icon), std::move(props)));
}

}  // namespace hub::widgets
