/*
 * Blends two colours channel by channel, alpha included, returning an endpoint unchanged when t is
 * at or beyond it.
 */
#include "core/theme/color_lerp.h"

#include <cmath>
#include <cstdint>

namespace hub::theme {

engine::Color lerpColor(engine::Color a, engine::Color b, double t) {
  if (t <= 0) return a;
  if (t >= 1) return b;
  // Rounds to nearest: 0 to 255 at t = 0.5 is 127.5, giving 128.
  auto mix = [t](int x, int y) { return std::uint32_t(std::lround(x + (y - x) * t)) & 0xFF; };
  return engine::Color((mix(a.alpha(), b.alpha()) << 24) | (mix(a.red(), b.red()) << 16) |
                       (mix(a.green(), b.green()) << 8) | mix(a.blue(), b.blue()));
}

}  // namespace hub::theme
