/*
 * Builds the app's card surface, differently for light and dark themes, with optional tap
 * handling, padding and margin. One radius, settled up front, shapes both the surface and the ink,
 * so the tap effect follows the corners.
 */
#include "shared/widgets/quorvel_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

BorderRadius quorvelCardRadius(const QuorvelCardProps& p) {
  if (p.borderRadius) return *p.borderRadius;
  if (p.shape && p.shape->roundedRectangle && !p.shape->directional) return p.shape->radius;
  return BorderRadius::all(16);
}

bool quorvelCardRaised(const QuorvelCardProps& p) { return p.elevated || (p.elevation && *p.elevation > 0); }

Node QuorvelCard::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  BorderRadius radius = quorvelCardRadius(props);
  Node content = props.padding ? Padding(*props.padding, props.child) : props.child;
  const bool tappable = props.onTap || props.action;
  auto tap = [&] {
    return GestureProps{.onTap = props.onTap, .action = props.action, .ink = true, .inkRadius = radius};
  };
  Node card;
  // Only this branch asks quorvelCardRaised; elevation changes nothing on a dark card. The gesture
  // wraps the finished box here.
  if (!t.isDark()) {
    BoxProps box = theme::AppTheme::lightCardDecoration(t, quorvelCardRaised(props), props.color, radius).toBoxProps();
    box.clip = true;
    card = Box(std::move(box), std::move(content));
    if (tappable) card = Gesture(tap(), std::move(card));
  } else {
    // Dark cards are flat: no tint and no shadow, an outline only when the
    // caller's shape has one.
    if (tappable) content = Gesture(tap(), std::move(content));
    BoxProps box;
    box.color = props.color.value_or(t.cardColor);
    box.radius = radius;
    if (props.shape && props.shape->side) box.border = props.shape->side;
    box.clip = true;
    card = Box(std::move(box), std::move(content));
  }
  // The margin is added last, outside the gesture, so taps on it do not count as taps on the card.
  if (props.margin) card = Padding(*props.margin, std::move(card));
  return card;
}

}  // namespace hub::widgets
