#pragma once
// The line-chart settings every analytics chart shares: axis titles, border
// and grid.

#include <vector>

#include "platform/charts/axis.h"
#include "platform/intl/date_time.h"

namespace engine {
class BuildContext;
}

namespace hub::theme {
struct ThemeDescription;
}

namespace hub::analytics {

struct AnalyticsChartTitles {
  platform::charts::AxisTitles left, bottom, top, right;
};

// Label every `step`-th point: every day below 15 points, else count / 5
// rounded up.
int analyticsBottomLabelStep(int count);
// The same for bar charts: every other day up to 12 bars, else count / 6
// rounded up.
int analyticsBarLabelStep(int count);

AnalyticsChartTitles analyticsChartTitles(const theme::ThemeDescription& theme, std::vector<platform::DateTime> dates,
                                          int count, double maxY);
AnalyticsChartTitles analyticsChartTitles(engine::BuildContext& context, std::vector<platform::DateTime> dates,
                                          int count, double maxY);

platform::charts::ChartBorder analyticsChartBorder(const theme::ThemeDescription& theme);
platform::charts::ChartBorder analyticsChartBorder(engine::BuildContext& context);

platform::charts::GridLines analyticsChartGrid(const theme::ThemeDescription& theme, double maxY);
platform::charts::GridLines analyticsChartGrid(engine::BuildContext& context, double maxY);

}  // namespace hub::analytics
