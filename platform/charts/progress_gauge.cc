/*
 * Paints a determinate progress ring or bar, in both cases a full track first and then the
 * completed part over it. The fraction passes through clampedFraction, and cairo's state is saved
 * and restored so that colours, line width and caps don't leak to the caller.
 */
#include "platform/charts/progress_gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/charts/chart_painting.h"

namespace platform::charts {

namespace {

// NaN and both infinities become 0; std::clamp alone would let NaN through into the arc and width
// arithmetic.
double clampedFraction(double f) { return std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0; }

void roundedBar(cairo_t* cr, double x, double width, double height) {
  const double r = std::min(height / 2, width / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + width - r, r, r, -M_PI / 2, M_PI / 2);
  cairo_arc(cr, x + r, height - r, r, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

void paintProgressRing(cairo_t* cr, double width, double height, const GaugeStyle& style) {
  const double stroke = std::max(0.0, style.strokeWidth);
  // The stroke straddles its path, so half of it is taken off: a 100 × 80 box with stroke 10 gives
  // radius 35 and an outer edge at 40.
  const double radius = std::min(width, height) / 2 - stroke / 2;
  if (radius <= 0) return;
  const double cx = width / 2, cy = height / 2;
  cairo_save(cr);
  cairo_set_line_width(cr, stroke);
  detail::setSource(cr, style.track);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_stroke(cr);
  const double f = clampedFraction(style.fraction);
  if (f > 0) {
    cairo_set_line_cap(cr, style.roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    detail::setSource(cr, style.colour);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, -M_PI / 2, -M_PI / 2 + f * 2 * M_PI);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void paintProgressBar(cairo_t* cr, double width, double height, const GaugeStyle& style) {
  if (width <= 0 || height <= 0) return;
  cairo_save(cr);
  detail::setSource(cr, style.track);
  roundedBar(cr, 0, width, height);
  cairo_fill(cr);
  const double f = clampedFraction(style.fraction);
  if (f > 0) {
    detail::setSource(cr, style.colour);
    // The fill is kept at least as wide as the bar is high, so its round ends fit: at 200 × 10 and
    // 1% it is 10 wide, not 2.
    roundedBar(cr, 0, std::max(width * f, std::min(width, height)), height);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace platform::charts
