#include "shared/widgets/commerce_stat_chip.h"

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::widgets {

using namespace engine;

Color commerceStatChipColor(const CommerceStatChipProps& p) {
  if (p.color) return *p.color;
  return p.warning ? Color(0xFFF9A825) : Color(0xFFFF7A00);
}

Node CommerceStatChip::build(BuildContext& context) const {
  const auto& t = theme::themeOf(context);
  TextStyle value = t.textTheme.headlineSmall;
  value.fontWeight = 800;
  const bool widens = props.widensForValue && props.width;
  Node texts =
      Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
             {Text(props.value, {.style = value, .maxLines = 1, .overflow = TextOverflow::Ellipsis, .softWrap = false}),
              Text(props.label, {.style = t.textTheme.labelSmall, .maxLines = 2, .overflow = TextOverflow::Ellipsis})});
  Node content = Row({.size = widens ? MainAxisSize::Min : MainAxisSize::Max},
                     {make<QuorvelIconChip>(QuorvelIconChipProps{props.icon, commerceStatChipColor(props), 20, 8}),
                      SizedBox(12, std::nullopt), widens ? std::move(texts) : Expanded(std::move(texts))});
  BoxProps box;
  if (t.isDark()) {
    box.color = t.cardColor;
    box.border = BorderSide{t.divider, 1};
    box.radius = BorderRadius::all(12);
  } else {
    box = theme::AppTheme::lightCardDecoration(t, true).toBoxProps();
  }
  if (widens)
    box.minWidth = props.width;
  else
    box.width = props.width;
  box.padding = EdgeInsets::all(16);
  Node chip = Box(std::move(box), std::move(content));
  if (props.onTap)
    chip = Gesture({.onTap = props.onTap, .ink = true, .inkRadius = BorderRadius::all(12)}, std::move(chip));
  return chip;
}

namespace {

// How far a box's shadows reach beyond it, as the renderer draws them (each
// grown by its spread and half its blur, then moved by its offset).
EdgeInsets shadowReach(const std::vector<Shadow>& shadows) {
  EdgeInsets r;
  for (const Shadow& s : shadows) {
    const double grow = std::max(0.0, s.spread + s.blur / 2);
    r.left = std::max(r.left, std::ceil(grow - s.offset.x));
    r.top = std::max(r.top, std::ceil(grow - s.offset.y));
    r.right = std::max(r.right, std::ceil(grow + s.offset.x));
    r.bottom = std::max(r.bottom, std::ceil(grow + s.offset.y));
  }
  return r;
}

}  // namespace

Node CommerceStatsRow::build(BuildContext& context) const {
  // The scroller cuts what is drawn beyond it: it leaves the chips' shadows
  // room inside, and takes the same room out round itself, so the row
  // stands where it would without it.
  const EdgeInsets room = shadowReach(theme::AppTheme::lightCardDecoration(context, true).shadows);
  Node row = ScrollView({.axes = ScrollAxes::Horizontal, .padding = room},
                        Row({.size = MainAxisSize::Min, .spacing = 12}, children));
  if (room == EdgeInsets{}) return row;
  return Box({.margin = {-room.left, -room.top, -room.right, -room.bottom}}, std::move(row));
}

}  // namespace hub::widgets
