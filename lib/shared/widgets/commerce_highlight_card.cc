/*
 * Builds a titled card tinted with its accent colour: a row of icon and title, a gap, then the
 * caller's child stretched to the card's inner width. The one accent colours the icon at full
 * strength and the background at 8% opacity, and the elevation is zero.
 */
#include "shared/widgets/commerce_highlight_card.h"

#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::widgets {

using namespace engine;

Node CommerceHighlightCard::build(BuildContext& context) const {
  TextStyle title = theme::themeOf(context).textTheme.titleMedium;
  title.fontWeight = 700;
  return make<QuorvelCard>(QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                      {Row({Icon(props.icon, {.size = 22, .color = props.accentColor}), SizedBox(8, std::nullopt),
                            Expanded(Text(props.title, {.style = title}))}),
                       SizedBox(std::nullopt, 12), props.child}),
      .padding = EdgeInsets::all(16),
      .color = props.accentColor.withOpacity(0.08),
      .borderRadius = BorderRadius::all(16),
      .elevation = 0.0,
  });
}

}  // namespace hub::widgets
