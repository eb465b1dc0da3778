#pragma once
// A line, bar or pie chart of the analytics pages painted on a canvas, with
// a tooltip for the point, bar or section under the pointer and a 150 ms
// linear rise of the values whenever `dataKey` changes.

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "engine/ui/ui.h"
#include "platform/charts/bar_chart.h"
#include "platform/charts/line_chart.h"
#include "platform/charts/pie_chart.h"

namespace hub::analytics {

inline constexpr int kAnalyticsChartAnimationMillis = 150;

struct AnalyticsChartProps {
  std::variant<platform::charts::LineChartData, platform::charts::BarChartData, platform::charts::PieChartData> data;
  std::string label;    // the chart's accessible name
  std::string dataKey;  // a new key runs the animation again
  double height = 220;
  std::optional<double> width;  // none: the width given
  // The tooltip of what the pointer is over; none shows no tooltip. Bars
  // without a function show their value.
  std::function<std::optional<std::string>(const platform::charts::LineSpot&)> lineTooltip;
  std::function<std::optional<std::string>(const platform::charts::PlacedBar&)> barTooltip;
  std::function<std::optional<std::string>(int section)> pieTooltip;
};

// The chart's values scaled by `progress` (0..1) of the animation.
platform::charts::LineChartData animatedLine(platform::charts::LineChartData data, double progress);
platform::charts::BarChartData animatedBars(platform::charts::BarChartData data, double progress);

class AnalyticsChart final : public engine::StatefulComponent {
 public:
  explicit AnalyticsChart(AnalyticsChartProps props) : props(std::move(props)) {}
  AnalyticsChartProps props;
  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::analytics
