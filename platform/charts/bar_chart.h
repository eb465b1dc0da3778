#pragma once
// Vertical bar charts: groups of rods along the x axis.

#include <optional>
#include <vector>

#include "platform/charts/axis.h"
#include "platform/charts/chart_geometry.h"

namespace platform::charts {

struct BarRod {
  double value = 0;
  Argb colour = 0xFF000000;
  double width = 8;
  double radius = 0;  // of the rod's top corners
};

struct BarGroup {
  double x = 0;  // what the bottom axis labels are asked for
  std::vector<BarRod> rods;
  double rodSpace = 2;
};

struct BarChartData {
  std::vector<BarGroup> groups;
  double minY = 0;
  std::optional<double> maxY;  // absent: the tallest rod
  AxisTitles left, bottom;
  GridLines grid;
  ChartBorder border;
  const char* fontFamily = "sans-serif";
};

struct PlacedBar {
  int group = -1, rod = -1;
  ChartRect rect;
};

ChartRect barPlotArea(const BarChartData& data, double width, double height);
double barChartMaxY(const BarChartData& data);
// Each group takes an equal slot of the plot's width, its rods centred in it.
std::vector<PlacedBar> layoutBars(const BarChartData& data, double width, double height);
// The bar under (px, py), if any.
std::optional<PlacedBar> hitTestBarChart(const BarChartData& data, double width, double height, double px, double py);

void paintBarChart(cairo_t* cr, const BarChartData& data, double width, double height);

}  // namespace platform::charts
