#pragma once
// Pie and donut charts.

#include <optional>
#include <vector>

#include "platform/charts/axis.h"
#include "platform/charts/chart_geometry.h"

namespace platform::charts {

struct PieSection {
  double value = 0;
  Argb colour = 0xFF000000;
  double radius = 40;  // thickness of the ring outside the centre space
  std::optional<TickLabel> title;
};

struct PieChartData {
  std::vector<PieSection> sections;
  // 0 draws a pie; more leaves a hole (a donut).
  double centreSpaceRadius = 0;
  // Where the first section starts, in degrees clockwise from three o'clock.
  double startDegree = -90;
  // Gap between sections, in degrees.
  double sectionSpace = 0;
  const char* fontFamily = "sans-serif";
};

struct PieSlice {
  int section = -1;
  double startDegree = 0, sweepDegree = 0;  // clockwise, as drawn
  double innerRadius = 0, outerRadius = 0;
};

// Sections with a value above zero share 360° by value; others get no slice.
std::vector<PieSlice> layoutPie(const PieChartData& data);
std::optional<int> hitTestPieChart(const PieChartData& data, double width, double height, double px, double py);
void paintPieChart(cairo_t* cr, const PieChartData& data, double width, double height);

}  // namespace platform::charts
