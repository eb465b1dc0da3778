#include "shared/widgets/responsive_container.h"

namespace hub::widgets {

using namespace engine;

// The child is given the whole limited width (and the whole height), as a
// column that stretches or a scroll area expects; an alignment around it
// would shrink it to its content's own width.
Node ResponsiveContainer::build(BuildContext&) const {
  auto props = this->props;
  return LayoutBuilder([props](BuildContext&, BoxConstraints constraints) -> Node {
    double side = 0;
    if (constraints.hasBoundedWidth() && constraints.maxWidth > props.maxWidth)
      side = (constraints.maxWidth - props.maxWidth) / 2;
    return Padding(EdgeInsets::ltrb(side, 0, side, 0), Padding(props.padding, props.child));
  });
}

}  // namespace hub::widgets
