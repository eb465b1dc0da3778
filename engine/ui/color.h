#pragma once
// Color: a 32-bit ARGB value (0xAARRGGBB), as the themes write them.

#include <cmath>
#include <cstdint>

namespace engine {

struct Color {
  std::uint32_t argb = 0;

  constexpr Color() = default;
  constexpr Color(std::uint32_t v) : argb(v) {}  // implicit: `.color = 0xFFFF7A00` reads well

  constexpr int alpha() const { return int(argb >> 24); }
  constexpr int red() const { return int((argb >> 16) & 0xFF); }
  constexpr int green() const { return int((argb >> 8) & 0xFF); }
  constexpr int blue() const { return int(argb & 0xFF); }
  constexpr double opacity() const { return alpha() / 255.0; }

  // Alpha replaced by round(f × 255); f is clamped to [0, 1].
  Color withOpacity(double f) const {
    double c = f < 0 ? 0 : (f > 1 ? 1 : f);
    return withAlpha(int(std::lround(c * 255.0)));
  }
  constexpr Color withAlpha(int a) const {
    std::uint32_t av = std::uint32_t(a < 0 ? 0 : (a > 255 ? 255 : a));
    return Color((argb & 0x00FFFFFFu) | (av << 24));
  }

  friend constexpr bool operator==(Color a, Color b) = default;
};

namespace colors {
inline constexpr Color transparent{0x00000000};
inline constexpr Color black{0xFF000000};
inline constexpr Color white{0xFFFFFFFF};
}  // namespace colors

}  // namespace engine
