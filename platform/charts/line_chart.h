#pragma once
// Line charts: straight or curved series, dashed strokes, area fill below a
// series, and bands filled between two series.

#include <optional>
#include <vector>

#include "platform/charts/axis.h"
#include "platform/charts/chart_geometry.h"

namespace platform::charts {

struct LineSeries {
  std::vector<ChartPoint> points;
  Argb colour = 0xFF000000;
  double width = 2;
  bool curved = false;
  // 0..1; how far the curve's control points reach towards the neighbours.
  double smoothness = 0.35;
  // Dash on/off lengths in pixels; empty: a solid line.
  std::vector<double> dashes;
  // Filled area between the series and the bottom of the plot.
  std::optional<Argb> areaColour;
  bool showDots = false;
  double dotRadius = 3;
};

// The region between an upper and a lower series (same x values), e.g. a
// forecast's optimistic and pessimistic bounds.
struct BandSeries {
  std::vector<ChartPoint> upper, lower;
  Argb fill = 0x33000000;
};

struct LineChartData {
  std::vector<LineSeries> series;
  std::vector<BandSeries> bands;
  // Absent bounds come from the data.
  std::optional<double> minX, maxX, minY, maxY;
  AxisTitles left, bottom, top, right;
  GridLines grid;
  ChartBorder border;
  const char* fontFamily = "sans-serif";
};

struct ChartBounds {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Data bounds with the given overrides applied.
ChartBounds lineChartBounds(const LineChartData& data);

// The plotting area inside a chart of the given size, after the reserved
// space of every shown axis.
ChartRect plotArea(const LineChartData& data, double width, double height);

// Bezier control points of a curved series segment i → i+1, in pixels.
struct CurveSegment {
  ChartPoint from, control1, control2, to;
};
std::vector<CurveSegment> curveSegments(const std::vector<ChartPoint>& pixels, double smoothness);

struct LineSpot {
  int series = -1;
  int index = -1;
  ChartPoint value;
  double distance = 0;  // in pixels
};

// The data point nearest to (px, py) within `radius` pixels, if any.
std::optional<LineSpot> hitTestLineChart(const LineChartData& data, double width, double height, double px, double py,
                                         double radius = 12);

void paintLineChart(cairo_t* cr, const LineChartData& data, double width, double height);

}  // namespace platform::charts
