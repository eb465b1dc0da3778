#include "shared/widgets/responsive_container.h"

namespace hub::widgets {

using namespace engine;

Node ResponsiveContainer::build(BuildContext&) const {
  return Align(Alignment::topCenter(), Box({.maxWidth = props.maxWidth}, Padding(props.padding, props.child)));
}

}  // namespace hub::widgets
