/*
 * Insets page content by the theme's gutters and keeps it within a maximum width, either as a
 * wrapper or as plain padding for lists that scroll themselves.
 */
#include "shared/widgets/quorvel_page_padding.h"

#include "core/theme/quorvel_layout.h"
#include "shared/widgets/responsive_container.h"

namespace hub::widgets {

using namespace engine;

EdgeInsets pagePaddingAt(BuildContext& context, double width) {
  const EdgeInsets gutters = theme::QuorvelLayout::pageGutters(context);
  // Splits the excess evenly: a width of 1500 leaves 150 each side, added to the gutters.
  const double side = width > kPageContentMaxWidth ? (width - kPageContentMaxWidth) / 2 : 0;
  return EdgeInsets::ltrb(gutters.left + side, gutters.top, gutters.right + side, gutters.bottom);
}

Node QuorvelPagePadding::build(BuildContext& context) const {
  EdgeInsets inset = props.padding ? *props.padding : theme::QuorvelLayout::pageGutters(context);
  return make<ResponsiveContainer>(
      ResponsiveContainerProps{Padding(inset, props.child), kPageContentMaxWidth, EdgeInsets{}});
}

}  // namespace hub::widgets
