/*
 * Picks page insets from the window width and builds the tinted, rounded backing of icons; the
 * context overloads look up the width or theme and leave the rest to the plain ones.
 */
#include "core/theme/quorvel_layout.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/window_metrics.h"

namespace hub::theme {

// The tests run from the widest limit down and each limit is inclusive: 1200 gets 32 at the sides,
// 1199 gets 24 and 899 gets 16.
engine::EdgeInsets QuorvelLayout::pageGutters(double w) {
  if (w >= 1200) return engine::EdgeInsets::ltrb(32, 16, 32, 32);
  if (w >= 900) return engine::EdgeInsets::ltrb(24, 16, 24, 28);
  return engine::EdgeInsets::ltrb(16, 12, 16, 24);
}

engine::EdgeInsets QuorvelLayout::pageGutters(engine::BuildContext& context) {
  return pageGutters(engine::WindowMetrics::sizeOf(context).width);
}

BoxDecoration QuorvelLayout::iconChip(const ThemeDescription& theme, engine::Color color) {
  BoxDecoration d;
  d.color = AppTheme::accentTint(theme, color);
  d.radius = engine::BorderRadius::all(12);
  return d;
}

BoxDecoration QuorvelLayout::iconChip(engine::BuildContext& context, engine::Color color) {
  return iconChip(themeOf(context), color);
}

}  // namespace hub::theme
