/*
 * Lays out, hit-tests and paints grouped vertical bars. Painting and hit testing both take their
 * rectangles from layoutBars, which works from the same plot area and value range as the grid and
 * labels, so a pointer hits exactly the rectangle a bar was laid out in. Nothing is cached: each
 * call computes the layout again from the data and size.
 */
#include "platform/charts/bar_chart.h"

#include <cairo.h>

#include <cmath>

#include "platform/charts/chart_painting.h"

namespace platform::charts {

using detail::Anchor;
using detail::setSource;

ChartRect barPlotArea(const BarChartData& data, double width, double height) {
  double l = data.left.show ? data.left.reservedSize : 0;
  // Without bottom titles, the lowest left label still needs room for the half that hangs below
  // the plot edge.
  double b = data.bottom.show ? data.bottom.reservedSize : sideLabelOverhang(data.left, data.minY);
  double t = sideLabelOverhang(data.left, barChartMaxY(data));
  // Clamped at zero, so a widget smaller than its reserved margins gives an empty plot and not a
  // negative size.
  return ChartRect{l, t, std::max(0.0, width - l), std::max(0.0, height - t - b)};
}

double barChartMaxY(const BarChartData& data) {
  if (data.maxY) return *data.maxY;
  // Starting from minY keeps the result from falling below it, even with no groups or only smaller
  // values.
  double m = data.minY;
  for (const auto& g : data.groups)
    for (const auto& r : g.rods) m = std::max(m, r.value);
  return m;
}

namespace {
// The middle of slot i out of n equal slots: with a 200 wide plot at left 0 and four groups, the
// centres are 25, 75, 125 and 175. n must not be zero.
double groupCentre(const ChartRect& plot, size_t i, size_t n) { return plot.left + plot.width * (i + 0.5) / n; }
}  // namespace

std::vector<PlacedBar> layoutBars(const BarChartData& data, double width, double height) {
  std::vector<PlacedBar> out;
  ChartRect plot = barPlotArea(data, width, height);
  size_t n = data.groups.size();
  if (n == 0) return out;
  // The range runs from bottom to top because y grows downwards on screen.
  LinearScale y{data.minY, barChartMaxY(data), plot.bottom(), plot.top};
  for (size_t gi = 0; gi < n; ++gi) {
    const auto& g = data.groups[gi];
    double total = 0;
    for (const auto& r : g.rods) total += r.width;
    // There is one gap fewer than rods. The empty check matters because size() - 1 would wrap
    // round for an unsigned zero.
    if (!g.rods.empty()) total += g.rodSpace * double(g.rods.size() - 1);
    double x = groupCentre(plot, gi, n) - total / 2;
    for (size_t ri = 0; ri < g.rods.size(); ++ri) {
      const auto& r = g.rods[ri];
      // Bars grow from zero, or from minY when the axis starts above zero. With an axis of -10 to
      // 10 on pixels 100 to 0, zero lies at 50 and -5 at 75, so that bar has top 50 and height 25.
      double base = y.map(std::max(data.minY, 0.0));
      double top = y.map(r.value);
      ChartRect rect{x, std::min(base, top), r.width, std::fabs(base - top)};
      out.push_back(PlacedBar{int(gi), int(ri), rect});
      x += r.width + g.rodSpace;
    }
  }
  return out;
}

std::optional<PlacedBar> hitTestBarChart(const BarChartData& data, double width, double height, double px, double py) {
  // The first match in layout order wins, and a bar's edges count as inside it.
  for (const auto& b : layoutBars(data, width, height)) {
    if (b.rect.contains({px, py})) return b;
  }
  return std::nullopt;
}

void paintBarChart(cairo_t* cr, const BarChartData& data, double width, double height) {
  ChartRect plot = barPlotArea(data, width, height);
  double maxY = barChartMaxY(data);
  LinearScale y{data.minY, maxY, plot.bottom(), plot.top};
  cairo_save(cr);
  if (data.grid.horizontal) {
    setSource(cr, data.grid.colour);
    cairo_set_line_width(cr, data.grid.width);
    double iv = data.grid.horizontalInterval.value_or(automaticInterval(data.minY, maxY));
    for (double v : gridValues(data.minY, maxY, iv)) {
      // The half pixel puts a 1 wide line in the middle of a pixel row; on a whole coordinate it
      // would blur over two.
      double py = std::round(y.map(v)) + 0.5;
      cairo_move_to(cr, plot.left, py);
      cairo_line_to(cr, plot.right(), py);
    }
    cairo_stroke(cr);
  }
  for (const auto& b : layoutBars(data, width, height)) {
    const auto& rod = data.groups[size_t(b.group)].rods[size_t(b.rod)];
    // Half the width keeps the two corner arcs from overlapping, and the height keeps them from
    // reaching past the base of a short bar.
    double r = std::min({rod.radius, b.rect.width / 2, b.rect.height});
    const ChartRect& q = b.rect;
    cairo_new_path(cr);
    cairo_move_to(cr, q.left, q.bottom());
    cairo_line_to(cr, q.left, q.top + r);
    if (r > 0) cairo_arc(cr, q.left + r, q.top + r, r, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, q.right() - r, q.top);
    if (r > 0) cairo_arc(cr, q.right() - r, q.top + r, r, 1.5 * M_PI, 2 * M_PI);
    cairo_line_to(cr, q.right(), q.bottom());
    cairo_close_path(cr);
    setSource(cr, rod.colour);
    cairo_fill(cr);
  }
  detail::strokeBorder(cr, data.border, plot);
  for (const auto& t : placeAxisTicks(data.left, data.minY, maxY, plot.bottom(), plot.top))
    detail::drawText(cr, data.fontFamily, t.label, plot.left - t.label.space, t.pixel, Anchor::kRightMiddle);
  if (data.bottom.show && data.bottom.label) {
    // Bottom labels stand at the group centres, not on a scale: a group's x is only the value
    // passed to the label function.
    for (size_t i = 0; i < data.groups.size(); ++i) {
      if (auto label = data.bottom.label(data.groups[i].x))
        detail::drawText(cr, data.fontFamily, *label, groupCentre(plot, i, data.groups.size()),
                         plot.bottom() + label->space, Anchor::kTopCentre);
    }
  }
  cairo_restore(cr);
}

}  // namespace platform::charts
