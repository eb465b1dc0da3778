/*
 * Defines the light and dark sets of gradients, shadows and glass colours, and mixes two sets for
 * a theme change. Each set is a function-local static handed out by reference, while a mix is a
 * new value. lerp settles the end points itself, then blends gradients, shadow lists and plain
 * colours each in their own way. Gradients of unlike shape jump at the midpoint, whereas shadow
 * lists of unlike length fade layer by layer.
 */
#include "core/theme/quorvel_theme_extras.h"

#include <cmath>

#include "core/theme/color_lerp.h"

namespace hub::theme {

using engine::Alignment;
using engine::Color;
using engine::Gradient;
using engine::Shadow;

namespace {
constexpr Color kGlassInk = 0xFF2A2218;
constexpr Color kGlassOrange = 0xFFFF7A00;
}  // namespace

const QuorvelThemeExtras& QuorvelThemeExtras::light() {
  // Values are matched to fields by position, so two neighbours of the same type could be swapped
  // without a compile error.
  static const QuorvelThemeExtras e{
      Gradient::linear({0xFFF8F4ED, 0xFFF3EDE4, 0xFFEFE8DE}, {0, 0.45, 1}, Alignment::topLeft(),
                       Alignment::bottomRight()),
      Gradient::linear({0xFFFFF6EB, 0xFFFFEDD8, 0xFFF8F4ED}, {0, 0.55, 1}, Alignment::topLeft(),
                       Alignment::bottomRight()),
      Gradient::linear({0xFFFF8F2E, 0xFFFF6F00, 0xFFE85D00}, {0, 0.5, 1}, Alignment::topLeft(),
                       Alignment::bottomRight()),
      {Shadow{kGlassInk.withOpacity(0.045), {0, 1}, 3, 0}, Shadow{kGlassInk.withOpacity(0.07), {0, 6}, 14, 0}},
      {Shadow{kGlassInk.withOpacity(0.06), {0, 2}, 4, 0}, Shadow{kGlassOrange.withOpacity(0.12), {0, 10}, 28, 0},
       Shadow{kGlassInk.withOpacity(0.08), {0, 8}, 18, 0}},
      0xE6FFFCF8,
      kGlassOrange.withOpacity(0.28),
  };
  return e;
}

const QuorvelThemeExtras& QuorvelThemeExtras::dark() {
  static const QuorvelThemeExtras e{
      Gradient::linear({0xFF13132B, 0xFF17173A, 0xFF13132B}, {0, 0.5, 1}, Alignment::topLeft(),
                       Alignment::bottomRight()),
      Gradient::linear({0x331A1A2E, 0x0013132B}),
      Gradient::linear({0xFFFF7A00, 0xFFE06800}),
      {},
      {},
      0xCC1E1E3A,
      0x66FF7A00,
  };
  return e;
}

namespace {

Gradient lerpGradient(const Gradient& a, const Gradient& b, double t) {
  // Blending by index needs equal counts, so unlike gradients switch whole at 0.5. Between light()
  // and dark() the hero and accent gradients do this, having three colours against two; the page
  // gradients have three each and blend.
  if (a.colors.size() != b.colors.size() || a.stops.size() != b.stops.size() || a.type != b.type)
    return t < 0.5 ? a : b;
  Gradient g = t < 0.5 ? a : b;
  for (size_t i = 0; i < g.colors.size(); ++i) g.colors[i] = lerpColor(a.colors[i], b.colors[i], t);
  // For the light and dark page gradients the middle stop moves from 0.45 to 0.5, so at t = 0.4 it
  // is at 0.47.
  for (size_t i = 0; i < g.stops.size(); ++i) g.stops[i] = a.stops[i] + (b.stops[i] - a.stops[i]) * t;
  auto mix = [t](Alignment x, Alignment y) { return Alignment{x.x + (y.x - x.x) * t, x.y + (y.y - x.y) * t}; };
  g.begin = mix(a.begin, b.begin);
  g.end = mix(a.end, b.end);
  return g;
}

std::vector<Shadow> lerpShadows(const std::vector<Shadow>& a, const std::vector<Shadow>& b, double t) {
  // A missing layer fades from (or to) a transparent copy of its partner.
  std::vector<Shadow> out;
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The copy keeps its partner's offset, blur and spread, so only the colour changes: from light
    // to dark, the first card shadow stays at blur 3 while it fades out.
    Shadow x = i < a.size() ? a[i] : Shadow{b[i].color.withAlpha(0), b[i].offset, b[i].blur, b[i].spread};
    Shadow y = i < b.size() ? b[i] : Shadow{a[i].color.withAlpha(0), a[i].offset, a[i].blur, a[i].spread};
    out.push_back(Shadow{lerpColor(x.color, y.color, t),
                         {x.offset.x + (y.offset.x - x.offset.x) * t, x.offset.y + (y.offset.y - x.offset.y) * t},
                         x.blur + (y.blur - x.blur) * t,
                         x.spread + (y.spread - x.spread) * t});
  }
  // The end points give back the given list, without the transparent layers added above.
  if (t >= 1) return b;
  if (t <= 0) return a;
  return out;
}

}  // namespace

QuorvelThemeExtras QuorvelThemeExtras::lerp(const QuorvelThemeExtras& a, const QuorvelThemeExtras& b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  return QuorvelThemeExtras{
      lerpGradient(a.pageGradient, b.pageGradient, t),
      lerpGradient(a.heroGradient, b.heroGradient, t),
      lerpGradient(a.accentGradient, b.accentGradient, t),
      lerpShadows(a.cardShadow, b.cardShadow, t),
      lerpShadows(a.elevatedCardShadow, b.elevatedCardShadow, t),
      lerpColor(a.glassColor, b.glassColor, t),
      lerpColor(a.glowColor, b.glowColor, t),
  };
}

}  // namespace hub::theme
