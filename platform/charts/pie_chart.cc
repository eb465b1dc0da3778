/*
 * Lays out, paints and hit-tests pie and donut charts centred in the given box. Painting and hit
 * testing both start from layoutPie, so they agree on angles and radii. The gap between sections
 * is applied only when painting, so a point inside a gap still hits its section.
 */
#include "platform/charts/pie_chart.h"

#include <cairo.h>

#include <cmath>

#include "platform/charts/chart_painting.h"
#include "platform/colour/argb.h"

namespace platform::charts {

std::vector<PieSlice> layoutPie(const PieChartData& data) {
  std::vector<PieSlice> out;
  double total = 0;
  for (const auto& s : data.sections) total += std::max(0.0, s.value);
  // Negative values were counted as zero; with nothing to share, leaving here also avoids a
  // division by zero below.
  if (total <= 0) return out;
  double at = data.startDegree;
  for (size_t i = 0; i < data.sections.size(); ++i) {
    const auto& s = data.sections[i];
    // Skipping breaks the match between slice and section positions, so each slice carries its
    // section index: values 0, 1, 3 give sections 1 and 2, sweeping 90° and 270°.
    if (s.value <= 0) continue;
    double sweep = s.value / total * 360.0;
    out.push_back(PieSlice{int(i), at, sweep, data.centreSpaceRadius, data.centreSpaceRadius + s.radius});
    at += sweep;
  }
  return out;
}

std::optional<int> hitTestPieChart(const PieChartData& data, double width, double height, double px, double py) {
  double dx = px - width / 2, dy = py - height / 2;
  double r = std::hypot(dx, dy);
  double angle = platform::colour::sanitizeDegrees(std::atan2(dy, dx) * 180.0 / M_PI);
  for (const auto& s : layoutPie(data)) {
    if (r < s.innerRadius || r > s.outerRadius) continue;
    double from = platform::colour::sanitizeDegrees(s.startDegree);
    // Measured from the slice's start, so a slice crossing 0° needs no special case: start 350°
    // and angle 10° give 20°.
    double into = platform::colour::sanitizeDegrees(angle - from);
    if (into <= s.sweepDegree) return s.section;
  }
  return std::nullopt;
}

void paintPieChart(cairo_t* cr, const PieChartData& data, double width, double height) {
  double cx = width / 2, cy = height / 2;
  auto rad = [](double d) { return d * M_PI / 180.0; };
  cairo_save(cr);
  auto slices = layoutPie(data);
  double gap = slices.size() > 1 ? data.sectionSpace : 0;
  for (const auto& s : slices) {
    const auto& sec = data.sections[size_t(s.section)];
    double a0 = rad(s.startDegree + gap / 2), a1 = rad(s.startDegree + s.sweepDegree - gap / 2);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s.outerRadius, a0, a1);
    // The inner arc runs back from a1 to a0, closing the outline as a ring segment.
    if (s.innerRadius > 0)
      cairo_arc_negative(cr, cx, cy, s.innerRadius, a1, a0);
    else
      cairo_line_to(cr, cx, cy);
    cairo_close_path(cr);
    detail::setSource(cr, sec.colour);
    cairo_fill(cr);
    if (sec.title) {
      double mid = rad(s.startDegree + s.sweepDegree / 2), rr = (s.innerRadius + s.outerRadius) / 2;
      detail::drawText(cr, data.fontFamily, *sec.title, cx + rr * std::cos(mid), cy + rr * std::sin(mid),
                       detail::Anchor::kCentre);
    }
  }
  cairo_restore(cr);
}

}  // namespace platform::charts
