/*
 * Builds the in-between theme of a theme change. It copies the nearer theme whole and then
 * overwrites the parts that can be mixed, so a field not named here, including one added later,
 * switches at the midpoint with no further code.
 */
#include "core/theme/theme_lerp.h"

#include "core/theme/color_lerp.h"

namespace hub::theme {

namespace {

// When either colour is unset, out keeps the one it was copied with, the nearer theme's.
void blendText(engine::TextStyle& out, const engine::TextStyle& a, const engine::TextStyle& b, double t) {
  if (a.color && b.color) out.color = lerpColor(*a.color, *b.color, t);
}

}  // namespace

ThemeDescription lerpTheme(const ThemeDescription& a, const ThemeDescription& b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  // At exactly 0.5 the copy is of b.
  ThemeDescription out = t < 0.5 ? a : b;
#define QH_BLEND_ROLE(name) out.colorScheme.name = lerpColor(a.colorScheme.name, b.colorScheme.name, t);
  QH_COLOR_ROLES(QH_BLEND_ROLE)
#undef QH_BLEND_ROLE
  out.scaffoldBackground = lerpColor(a.scaffoldBackground, b.scaffoldBackground, t);
  out.canvas = lerpColor(a.canvas, b.canvas, t);
  out.divider = lerpColor(a.divider, b.divider, t);
  out.cardColor = lerpColor(a.cardColor, b.cardColor, t);
  for (auto member :
       {&TextTheme::displayLarge, &TextTheme::displayMedium, &TextTheme::displaySmall, &TextTheme::headlineLarge,
        &TextTheme::headlineMedium, &TextTheme::headlineSmall, &TextTheme::titleLarge, &TextTheme::titleMedium,
        &TextTheme::titleSmall, &TextTheme::bodyLarge, &TextTheme::bodyMedium, &TextTheme::bodySmall,
        &TextTheme::labelLarge, &TextTheme::labelMedium, &TextTheme::labelSmall}) {
    blendText(out.textTheme.*member, a.textTheme.*member, b.textTheme.*member, t);
    blendText(out.primaryTextTheme.*member, a.primaryTextTheme.*member, b.primaryTextTheme.*member, t);
  }
  // With extras on one side only, the copy decides: going from a theme with extras to one without,
  // they disappear at 0.5.
  if (a.extras && b.extras) out.extras = QuorvelThemeExtras::lerp(*a.extras, *b.extras, t);
  return out;
}

}  // namespace hub::theme
