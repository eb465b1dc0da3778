/*
 * Computes easing values, clamping the input to [0, 1] first. Some functions use a closed formula;
 * the others solve a cubic curve numerically through bezier.
 */
#include "engine/ui/curves.h"

#include <cmath>

namespace engine::curves {

namespace {
double clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

// A cubic Bézier from (0,0) to (1,1) with control points (a,b) and (c,d),
// solved for x by bisection (as easing curves are defined).
double bezier(double a, double b, double c, double d, double x) {
  auto at = [](double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
  };
  double lo = 0, hi = 1, t = x;
  // Halving works because x does not fall as t grows when a and c lie in [0, 1], as in the calls
  // below. Forty halvings leave an interval of 2^-40.
  for (int i = 0; i < 40; ++i) {
    t = (lo + hi) / 2;
    if (at(a, c, t) < x)
      lo = t;
    else
      hi = t;
  }
  return at(b, d, t);
}
}  // namespace

double linear(double t) { return clamp01(t); }
double easeIn(double t) { return bezier(0.42, 0, 1, 1, clamp01(t)); }
double easeOut(double t) { return bezier(0, 0, 0.58, 1, clamp01(t)); }
double easeInOut(double t) { return bezier(0.42, 0, 0.58, 1, clamp01(t)); }
double easeOutCubic(double t) {
  double u = 1 - clamp01(t);
  return 1 - u * u * u;
}
double easeInCubic(double t) {
  double c = clamp01(t);
  return c * c * c;
}
double easeInOutCubic(double t) {
  double c = clamp01(t);
  // The halves meet at 0.5: 4 × 0.125 = 0.5, and 1 - 1 / 2 = 0.5.
  return c < 0.5 ? 4 * c * c * c : 1 - std::pow(-2 * c + 2, 3) / 2;
}
double fastOutSlowIn(double t) { return bezier(0.4, 0, 0.2, 1, clamp01(t)); }
double decelerate(double t) {
  double u = 1 - clamp01(t);
  return 1 - u * u;
}

}  // namespace engine::curves
