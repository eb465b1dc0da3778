/*
 * Computes CAM16 appearance from a colour and turns an appearance back into XYZ or ARGB. fromXyz
 * is the forward model and toXyz undoes it step by step, so a change to a constant or formula in
 * one needs its counterpart in the other. toXyz reads just j, chroma and hue; the remaining fields
 * are derived results. A round trip holds only when both directions get the same viewing
 * conditions.
 */
#include "platform/colour/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::colour {

namespace {

constexpr double kPi = std::numbers::pi;
double signum(double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); }
double radians(double d) { return d * kPi / 180.0; }

}  // namespace

Cam16 Cam16::fromArgb(Argb c, const ViewingConditions& vc) {
  auto xyz = xyzFromArgb(c);
  return fromXyz(xyz[0], xyz[1], xyz[2], vc);
}

Cam16 Cam16::fromXyz(double x, double y, double z, const ViewingConditions& vc) {
  double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
  double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
  double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;
  double d[3] = {vc.rgbD[0] * rC, vc.rgbD[1] * gC, vc.rgbD[2] * bC};
  double a3[3];
  for (int i = 0; i < 3; ++i) {
    // The compression works on the magnitude and the sign is put back afterwards, because a
    // fractional power of a negative response would be NaN.
    double af = std::pow(vc.fl * std::fabs(d[i]) / 100.0, 0.42);
    a3[i] = signum(d[i]) * 400.0 * af / (af + 27.13);
  }
  double rA = a3[0], gA = a3[1], bA = a3[2];
  double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  double b = (rA + gA - 2.0 * bA) / 9.0;
  double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
  double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
  double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
  double hueRad = radians(hue);
  double ac = p2 * vc.nbb;
  Cam16 out;
  out.hue = hue;
  out.j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  out.q = (4.0 / vc.c) * std::sqrt(out.j / 100.0) * (vc.aw + 4.0) * vc.flRoot;
  // The extra turn doesn't change the cosine below, which repeats every 360°; that is why toXyz
  // can use the hue directly.
  double huePrime = hue < 20.14 ? hue + 360.0 : hue;
  double eHue = 0.25 * (std::cos(radians(huePrime) + 2.0) + 3.8);
  double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  double t = p1 * std::hypot(a, b) / (u + 0.305);
  double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  out.chroma = alpha * std::sqrt(out.j / 100.0);
  out.m = out.chroma * vc.flRoot;
  out.s = 50.0 * std::sqrt((alpha * vc.c) / (vc.aw + 4.0));
  // The rescaling bends the lightness scale but keeps its ends: 0 stays 0 and 100 stays 100.
  out.jstar = (1.0 + 100.0 * 0.007) * out.j / (1.0 + 0.007 * out.j);
  double mstar = 1.0 / 0.0228 * std::log1p(0.0228 * out.m);
  out.astar = mstar * std::cos(hueRad);
  out.bstar = mstar * std::sin(hueRad);
  return out;
}

Cam16 Cam16::fromJch(double j, double c, double h, const ViewingConditions& vc) {
  Cam16 out;
  out.j = j;
  out.chroma = c;
  out.hue = sanitizeDegrees(h);
  out.q = (4.0 / vc.c) * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.flRoot;
  out.m = c * vc.flRoot;
  // Inverts chroma = alpha × sqrt(J / 100): J 25 and chroma 20 give alpha 40. Zero lightness is
  // handled apart to avoid dividing by zero.
  double alpha = j == 0 ? 0 : c / std::sqrt(j / 100.0);
  out.s = 50.0 * std::sqrt((alpha * vc.c) / (vc.aw + 4.0));
  double hueRad = radians(out.hue);
  out.jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
  double mstar = 1.0 / 0.0228 * std::log1p(0.0228 * out.m);
  out.astar = mstar * std::cos(hueRad);
  out.bstar = mstar * std::sin(hueRad);
  return out;
}

std::array<double, 3> Cam16::toXyz(const ViewingConditions& vc) const {
  double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
  double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
  double hRad = radians(hue);
  double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
  double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
  double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  double p2 = ac / vc.nbb;
  double hSin = std::sin(hRad), hCos = std::cos(hRad);
  // In fromXyz, t depends on a and b through both the hypotenuse and u. With the hue known, that
  // relation is solved here for the distance from the neutral axis, which the cosine and sine then
  // split into a and b.
  double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  double a = gamma * hCos, b = gamma * hSin;
  double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
  double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
  double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
  auto undo = [&](double adapted, int i) {
    // Solves adapted = 400 × af / (af + 27.13) for af: 200 gives back 27.13. The max keeps pow
    // from a negative base when the magnitude exceeds 400.
    double base = std::max(0.0, (27.13 * std::fabs(adapted)) / (400.0 - std::fabs(adapted)));
    return signum(adapted) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
  };
  double rF = undo(rA, 0), gF = undo(gA, 1), bF = undo(bA, 2);
  // This matrix is the inverse of the one at the start of fromXyz, with rounded coefficients.
  return {1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF, 0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF,
          -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF};
}

Argb Cam16::toArgb(const ViewingConditions& vc) const {
  auto xyz = toXyz(vc);
  // Channels outside sRGB are clamped one by one in delinearized, which can shift the hue;
  // solveHct lowers the chroma instead.
  return argbFromXyz(xyz[0], xyz[1], xyz[2]);
}

}  // namespace platform::colour
