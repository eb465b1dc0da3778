/*
 * Converts between packed sRGB colours, linear RGB, XYZ and L*. Colours are decoded channel by
 * channel through linearized and return through delinearized, which rounds and clamps. Alpha plays
 * no part in these conversions, and colours built from them come out opaque.
 */
#include "platform/colour/argb.h"

#include <algorithm>
#include <cmath>

namespace platform::colour {

namespace {

constexpr double kSrgbToXyz[3][3] = {
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
};
constexpr double kXyzToSrgb[3][3] = {
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
};

// CIE constants as exact ratios (216/24389 and 24389/27) rather than the
// rounded 0.008856 / 903.3, so L* ↔ Y round-trips without a seam.
constexpr double kEpsilon = 216.0 / 24389.0;
// With these ratios the two branches of labF meet exactly: at kEpsilon both give 6/29, which is L*
// 8.
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t) { return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0; }
double labInvF(double ft) {
  double ft3 = ft * ft * ft;
  return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

}  // namespace

Argb withOpacity(Argb c, double opacity) {
  // Clamping comes first because withAlpha keeps just the low eight bits; opacity 0.5 gives 127.5,
  // rounded to 128.
  return withAlpha(c, int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255.0)));
}

double linearized(int channel) {
  double n = channel / 255.0;
  return (n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4)) * 100.0;
}

int delinearized(double linear) {
  // The cut-off is the one in linearized seen from the linear side: 0.0031308 × 12.92 =
  // 0.040449936. Negative input takes the straight branch, so pow never gets a negative base, and
  // then clamps to 0.
  double n = linear / 100.0;
  double d = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
  return std::clamp(int(std::lround(d * 255.0)), 0, 255);
}

std::array<double, 3> xyzFromArgb(Argb c) {
  double r = linearized(redOf(c)), g = linearized(greenOf(c)), b = linearized(blueOf(c));
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = kSrgbToXyz[i][0] * r + kSrgbToXyz[i][1] * g + kSrgbToXyz[i][2] * b;
  return out;
}

Argb argbFromXyz(double x, double y, double z) {
  std::array<double, 3> lin{};
  for (int i = 0; i < 3; ++i) lin[i] = kXyzToSrgb[i][0] * x + kXyzToSrgb[i][1] * y + kXyzToSrgb[i][2] * z;
  return argbFromLinrgb(lin);
}

Argb argbFromLinrgb(const std::array<double, 3>& linrgb) {
  return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

double lstarFromY(double y) { return 116.0 * labF(y / 100.0) - 16.0; }
double yFromLstar(double lstar) { return 100.0 * labInvF((lstar + 16.0) / 116.0); }
double lstarFromArgb(Argb c) { return lstarFromY(xyzFromArgb(c)[1]); }

Argb argbFromLstar(double lstar) {
  // Equal linear channels have that same value as Y, since the Y row of kSrgbToXyz sums to 1. L*
  // 50 gives Y of about 18.4 and grey 119.
  int v = delinearized(yFromLstar(lstar));
  return argbFromRgb(v, v, v);
}

double sanitizeDegrees(double degrees) {
  // fmod keeps the sign of its input, hence the correction: -450 becomes -90, then 270.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

}  // namespace platform::colour
