/*
 * Computes bounds, layout, hit testing and painting for line charts with optional filled bands.
 * Data flows from lineChartBounds and plotArea into a Frame, whose two scales turn values into
 * pixels for both the painter and the hit test, so the two agree on where a point is. Painting
 * order sets what covers what: grid, bands, series, border, then labels.
 */
#include "platform/charts/line_chart.h"

#include <cairo.h>

#include <cmath>
#include <limits>

#include "platform/charts/chart_painting.h"

namespace platform::charts {

using detail::Anchor;
using detail::setSource;

ChartBounds lineChartBounds(const LineChartData& data) {
  double inf = std::numeric_limits<double>::infinity();
  // Inverted infinities let the first point set all four bounds, and they stay inverted when there
  // are no points at all.
  ChartBounds b{inf, -inf, inf, -inf};
  auto take = [&](const std::vector<ChartPoint>& pts) {
    for (const auto& p : pts) {
      b.minX = std::min(b.minX, p.x);
      b.maxX = std::max(b.maxX, p.x);
      b.minY = std::min(b.minY, p.y);
      b.maxY = std::max(b.maxY, p.y);
    }
  };
  for (const auto& s : data.series) take(s.points);
  for (const auto& band : data.bands) {
    take(band.upper);
    take(band.lower);
  }
  // With no points the minimum is still above the maximum; both become 0 so that no infinity
  // reaches the scales. Explicit limits are applied afterwards and override the data either way.
  if (b.minX > b.maxX) b.minX = b.maxX = 0;
  if (b.minY > b.maxY) b.minY = b.maxY = 0;
  if (data.minX) b.minX = *data.minX;
  if (data.maxX) b.maxX = *data.maxX;
  if (data.minY) b.minY = *data.minY;
  if (data.maxY) b.maxY = *data.maxY;
  return b;
}

ChartRect plotArea(const LineChartData& data, double width, double height) {
  double l = data.left.show ? data.left.reservedSize : 0;
  double r = data.right.show ? data.right.reservedSize : 0;
  double t = data.top.show ? data.top.reservedSize : 0;
  double bt = data.bottom.show ? data.bottom.reservedSize : 0;
  // A side without titles still keeps room for the half of an end label that overhangs the plot
  // edge. The bounds are needed for this case alone, so they are not computed when both top and
  // bottom titles are shown.
  if (!data.top.show || !data.bottom.show) {
    const ChartBounds b = lineChartBounds(data);
    if (!data.top.show) t = std::max(sideLabelOverhang(data.left, b.maxY), sideLabelOverhang(data.right, b.maxY));
    if (!data.bottom.show) bt = std::max(sideLabelOverhang(data.left, b.minY), sideLabelOverhang(data.right, b.minY));
  }
  return ChartRect{l, t, std::max(0.0, width - l - r), std::max(0.0, height - t - bt)};
}

std::vector<CurveSegment> curveSegments(const std::vector<ChartPoint>& p, double smoothness) {
  // Each point's tangent runs parallel to the line through its neighbours;
  // the end points use their one neighbour.
  std::vector<CurveSegment> out;
  // A single point has no segment to draw.
  if (p.size() < 2) return out;
  auto tangent = [&](size_t i) {
    const ChartPoint& a = p[i == 0 ? 0 : i - 1];
    const ChartPoint& b = p[i + 1 < p.size() ? i + 1 : i];
    return ChartPoint{(b.x - a.x) * smoothness / 2, (b.y - a.y) * smoothness / 2};
  };
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    ChartPoint t0 = tangent(i), t1 = tangent(i + 1);
    // A control point lies one tangent after the start and one before the end, so neighbouring
    // segments meet without a kink. For (0,0), (10,10), (20,0) at smoothness 0.4 the tangents at
    // the first two points are (2,2) and (4,0), giving controls (2,2) and (6,10). Smoothness 0
    // gives straight lines.
    out.push_back(CurveSegment{p[i], {p[i].x + t0.x, p[i].y + t0.y}, {p[i + 1].x - t1.x, p[i + 1].y - t1.y}, p[i + 1]});
  }
  return out;
}

namespace {

struct Frame {
  ChartBounds bounds;
  ChartRect plot;
  LinearScale x, y;
};

Frame frameOf(const LineChartData& data, double width, double height) {
  Frame f;
  f.bounds = lineChartBounds(data);
  f.plot = plotArea(data, width, height);
  f.x = LinearScale{f.bounds.minX, f.bounds.maxX, f.plot.left, f.plot.right()};
  // Bottom comes first, so larger values map to smaller y and appear higher up.
  f.y = LinearScale{f.bounds.minY, f.bounds.maxY, f.plot.bottom(), f.plot.top};
  return f;
}

std::vector<ChartPoint> toPixels(const Frame& f, const std::vector<ChartPoint>& pts) {
  std::vector<ChartPoint> out;
  out.reserve(pts.size());
  for (const auto& p : pts) out.push_back({f.x.map(p.x), f.y.map(p.y)});
  return out;
}

// Adds the series' line to the current path (continuing it).
void tracePath(cairo_t* cr, const std::vector<ChartPoint>& px, bool curved, double smoothness, bool moveFirst) {
  if (px.empty()) return;
  if (moveFirst)
    cairo_move_to(cr, px[0].x, px[0].y);
  else
    cairo_line_to(cr, px[0].x, px[0].y);
  // Curves are computed from pixel positions, after scaling. A lone point adds no segment in
  // either branch.
  if (curved) {
    for (const auto& s : curveSegments(px, smoothness))
      cairo_curve_to(cr, s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.to.x, s.to.y);
  } else {
    for (size_t i = 1; i < px.size(); ++i) cairo_line_to(cr, px[i].x, px[i].y);
  }
}

}  // namespace

std::optional<LineSpot> hitTestLineChart(const LineChartData& data, double width, double height, double px, double py,
                                         double radius) {
  Frame f = frameOf(data, width, height);
  std::optional<LineSpot> best;
  for (size_t s = 0; s < data.series.size(); ++s) {
    const auto& pts = data.series[s].points;
    for (size_t i = 0; i < pts.size(); ++i) {
      // Distance is measured in pixels, so the radius means the same on both axes whatever their
      // units.
      double d = std::hypot(f.x.map(pts[i].x) - px, f.y.map(pts[i].y) - py);
      // A point exactly at the radius counts. The strict comparison keeps the earlier series or
      // point when two are equally near.
      if (d <= radius && (!best || d < best->distance)) best = LineSpot{int(s), int(i), pts[i], d};
    }
  }
  return best;
}

void paintLineChart(cairo_t* cr, const LineChartData& data, double width, double height) {
  Frame f = frameOf(data, width, height);
  const ChartRect& plot = f.plot;
  cairo_save(cr);

  // Grid lines first, under everything.
  const GridLines& g = data.grid;
  setSource(cr, g.colour);
  cairo_set_line_width(cr, g.width);
  if (g.horizontal) {
    double iv = g.horizontalInterval.value_or(automaticInterval(f.bounds.minY, f.bounds.maxY));
    for (double v : gridValues(f.bounds.minY, f.bounds.maxY, iv)) {
      double y = std::round(f.y.map(v)) + 0.5;
      cairo_move_to(cr, plot.left, y);
      cairo_line_to(cr, plot.right(), y);
    }
    // One stroke draws all the horizontal lines and clears the path, so the vertical lines begin
    // with an empty one.
    cairo_stroke(cr);
  }
  if (g.vertical) {
    double iv = g.verticalInterval.value_or(automaticInterval(f.bounds.minX, f.bounds.maxX));
    for (double v : gridValues(f.bounds.minX, f.bounds.maxX, iv)) {
      double x = std::round(f.x.map(v)) + 0.5;
      cairo_move_to(cr, x, plot.top);
      cairo_line_to(cr, x, plot.bottom());
    }
    cairo_stroke(cr);
  }

  // This inner save limits the clip to bands and series; the border and the labels outside the
  // plot are drawn after it is restored.
  cairo_save(cr);
  cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
  cairo_clip(cr);
  for (const auto& band : data.bands) {
    auto up = toPixels(f, band.upper);
    auto low = toPixels(f, band.lower);
    // A band needs both edges to enclose an area.
    if (up.empty() || low.empty()) continue;
    tracePath(cr, up, false, 0, true);
    // The lower edge is walked backwards so the outline runs round the band: right along the top,
    // then left along the bottom. Walked forwards, it would cross itself.
    for (auto it = low.rbegin(); it != low.rend(); ++it) cairo_line_to(cr, it->x, it->y);
    cairo_close_path(cr);
    setSource(cr, band.fill);
    cairo_fill(cr);
  }
  for (const auto& s : data.series) {
    auto px = toPixels(f, s.points);
    if (px.empty()) continue;
    if (s.areaColour) {
      tracePath(cr, px, s.curved, s.smoothness, true);
      // The area is closed down to the plot's bottom edge, not to the value zero. It is filled
      // before the line is traced again, so the line lies on top.
      cairo_line_to(cr, px.back().x, plot.bottom());
      cairo_line_to(cr, px.front().x, plot.bottom());
      cairo_close_path(cr);
      setSource(cr, *s.areaColour);
      cairo_fill(cr);
    }
    tracePath(cr, px, s.curved, s.smoothness, true);
    setSource(cr, s.colour);
    cairo_set_line_width(cr, s.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A null array with a count of zero means a solid line in cairo.
    cairo_set_dash(cr, s.dashes.empty() ? nullptr : s.dashes.data(), int(s.dashes.size()), 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (s.showDots) {
      for (const auto& p : px) {
        // Without a new sub-path, cairo_arc would join each dot to the previous one with a
        // straight line. All dots are then filled at once in the series colour, which is still the
        // source.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.x, p.y, s.dotRadius, 0, 2 * M_PI);
      }
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);

  detail::strokeBorder(cr, data.border, plot);

  // The left and right labels use the same bounds and pixel range as the frame's y scale, so they
  // line up with the grid and data. placeAxisTicks returns nothing for a hidden side, so these
  // loops need no check of their own.
  for (const auto& t : placeAxisTicks(data.left, f.bounds.minY, f.bounds.maxY, plot.bottom(), plot.top))
    detail::drawText(cr, data.fontFamily, t.label, plot.left - t.label.space, t.pixel, Anchor::kRightMiddle);
  for (const auto& t : placeAxisTicks(data.right, f.bounds.minY, f.bounds.maxY, plot.bottom(), plot.top))
    detail::drawText(cr, data.fontFamily, t.label, plot.right() + t.label.space, t.pixel, Anchor::kLeftMiddle);
  for (const auto& t : placeAxisTicks(data.bottom, f.bounds.minX, f.bounds.maxX, plot.left, plot.right()))
    detail::drawText(cr, data.fontFamily, t.label, t.pixel, plot.bottom() + t.label.space, Anchor::kTopCentre);
  for (const auto& t : placeAxisTicks(data.top, f.bounds.minX, f.bounds.maxX, plot.left, plot.right()))
    detail::drawText(cr, data.fontFamily, t.label, t.pixel, plot.top - t.label.space, Anchor::kBottomCentre);
  cairo_restore(cr);
}

}  // namespace platform::charts
