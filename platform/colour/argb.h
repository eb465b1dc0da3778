#pragma once
// 32-bit ARGB colours (0xAARRGGBB) and the sRGB / CIE conversions that the
// colour-appearance code builds on. Linear RGB and XYZ are on a 0..100 scale.

#include <array>
#include <cstdint>

namespace platform::colour {

using Argb = std::uint32_t;

constexpr int alphaOf(Argb c) { return int((c >> 24) & 0xFF); }
constexpr int redOf(Argb c) { return int((c >> 16) & 0xFF); }
constexpr int greenOf(Argb c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(Argb c) { return int(c & 0xFF); }
constexpr Argb argbFromRgb(int r, int g, int b) {
  return 0xFF000000u | (Argb(r & 0xFF) << 16) | (Argb(g & 0xFF) << 8) | Argb(b & 0xFF);
}
constexpr Argb withAlpha(Argb c, int alpha) { return (c & 0x00FFFFFFu) | (Argb(alpha & 0xFF) << 24); }
// The colour with its alpha replaced by round(opacity × 255).
Argb withOpacity(Argb c, double opacity);

// sRGB transfer function: 0..255 channel ↔ linear 0..100.
double linearized(int channel);
int delinearized(double linear);

std::array<double, 3> xyzFromArgb(Argb c);
Argb argbFromXyz(double x, double y, double z);
Argb argbFromLinrgb(const std::array<double, 3>& linrgb);

// CIE L* (0..100) ↔ relative luminance Y (0..100).
double lstarFromY(double y);
double yFromLstar(double lstar);
double lstarFromArgb(Argb c);
// The neutral grey of a given L*.
Argb argbFromLstar(double lstar);

// The D65 white point of sRGB.
inline constexpr std::array<double, 3> kWhitePointD65 = {95.047, 100.0, 108.883};

double sanitizeDegrees(double degrees);

}  // namespace platform::colour
