/*
 * Works out the constants a CAM16 conversion needs for one surround. make() computes them in
 * dependency order: the white point's cone responses, the adaptation factors, the background
 * terms, and last the white's achromatic response, which draws on the earlier results. standard()
 * keeps one such result for repeated use.
 */
#include "platform/colour/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/colour/argb.h"

namespace platform::colour {

ViewingConditions ViewingConditions::make(const std::array<double, 3>& wp, double la, double backgroundLstar,
                                          double surround, bool discountingIlluminant) {
  ViewingConditions v;
  // The CAM16 cone space (M16) applied to the white point.
  double rW = wp[0] * 0.401288 + wp[1] * 0.650173 + wp[2] * -0.051461;
  double gW = wp[0] * -0.250268 + wp[1] * 1.204414 + wp[2] * 0.045854;
  double bW = wp[0] * -0.002079 + wp[1] * 0.048952 + wp[2] * 0.953127;
  double f = 0.8 + surround / 10.0;
  // Two straight lines meeting at f = 0.9: surround 0, 1 and 2 give f = 0.8, 0.9 and 1.0, and so c
  // = 0.525, 0.59 and 0.69.
  v.c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0) : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
  double d = discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-la - 42.0) / 92.0));
  d = std::clamp(d, 0.0, 1.0);
  v.nc = f;
  // At d = 1 each factor scales the white's cone response to 100; at d = 0 each is 1 and nothing
  // adapts.
  v.rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};
  double k = 1.0 / (5.0 * la + 1.0);
  double k4 = k * k * k * k;
  double k4F = 1.0 - k4;
  v.fl = k4 * la + 0.1 * k4F * k4F * std::cbrt(5.0 * la);
  v.flRoot = std::pow(v.fl, 0.25);
  // Must come out above zero, because nbb divides by a power of it.
  v.n = yFromLstar(backgroundLstar) / wp[1];
  v.z = 1.48 + std::sqrt(v.n);
  v.nbb = 0.725 / std::pow(v.n, 0.2);
  v.ncb = v.nbb;
  std::array<double, 3> w = {rW, gW, bW};
  std::array<double, 3> rgbA{};
  for (int i = 0; i < 3; ++i) {
    double af = std::pow(v.fl * v.rgbD[i] * w[i] / 100.0, 0.42);
    rgbA[i] = 400.0 * af / (af + 27.13);
  }
  v.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * v.nbb;
  return v;
}

const ViewingConditions& ViewingConditions::standard() {
  static const ViewingConditions v =
      make(kWhitePointD65, (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
  return v;
}

}  // namespace platform::colour
