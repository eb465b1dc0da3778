/*
 * Draws a fixed 32-unit disc whose orange is the same in every theme; only the ring and glyph
 * colours follow the theme. The glyph takes 60% of the disc, 19.2 units.
 */
#include "shared/widgets/verification_badge.h"

#include "core/theme/app_theme_scope.h"

namespace hub::widgets {

using namespace engine;

Node VerificationBadge::build(BuildContext& context) const {
  const auto& s = theme::themeOf(context).colorScheme;
  return Box({.width = 32.0,
              .height = 32.0,
              .alignment = Alignment::center(),
              .color = Color(0xFFFF7A00),
              .border = BorderSide{s.surface, 2},
              .shape = BoxShape::Circle,
              .child = Icon("verified", {.size = 32 * 0.6, .color = s.onPrimary})});
}

}  // namespace hub::widgets
