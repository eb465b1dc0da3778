#include "shared/widgets/quorvel_page_padding.h"

#include "core/theme/quorvel_layout.h"
#include "shared/widgets/responsive_container.h"

namespace hub::widgets {

using namespace engine;

Node QuorvelPagePadding::build(BuildContext& context) const {
  EdgeInsets inset = props.padding ? *props.padding : theme::QuorvelLayout::pageGutters(context);
  return make<ResponsiveContainer>(ResponsiveContainerProps{Padding(inset, props.child), 1200, EdgeInsets{}});
}

}  // namespace hub::widgets
