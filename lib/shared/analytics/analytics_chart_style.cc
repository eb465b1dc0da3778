/*
 * Gives the analytics charts a common look: axis titles, border and grid in muted theme colours,
 * with label density following the data. The overloads taking a build context only look up the
 * theme and pass it to those that do the work.
 */
#include "shared/analytics/analytics_chart_style.h"

#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "platform/intl/date_format.h"

namespace hub::analytics {

using platform::charts::AxisTitles;
using platform::charts::TickLabel;

// Short ranges label each index; from 15 on, about five labels remain: 30 gives a step of 6.
int analyticsBottomLabelStep(int count) { return count < 15 ? 1 : int(std::ceil(count / 5.0)); }

// Up to 12 bars each second one is labelled; beyond that about six are: 30 gives a step of 5.
int analyticsBarLabelStep(int count) { return count <= 12 ? 2 : int(std::ceil(count / 6.0)); }

AnalyticsChartTitles analyticsChartTitles(const theme::ThemeDescription& theme, std::vector<platform::DateTime> dates,
                                          int count, double maxY) {
  const std::uint32_t muted = theme.colorScheme.onSurfaceVariant.argb;
  AnalyticsChartTitles t;
  t.left.show = true;
  t.left.reservedSize = 36;
  // Above 40 the axis is split into four, so 100 gives steps of 25; otherwise the interval keeps
  // its default.
  if (maxY > 40) t.left.interval = maxY / 4;
  t.left.label = [muted](double value) -> std::optional<TickLabel> {
    // The fraction is cut off, not rounded: 37.5 reads "37".
    return TickLabel{std::to_string(static_cast<long long>(std::trunc(value))), muted, 10};
  };
  t.bottom.show = true;
  t.bottom.reservedSize = 22;
  t.bottom.interval = 1;
  int step = analyticsBottomLabelStep(count);
  t.bottom.label = [muted, step, count, dates = std::move(dates)](double x) -> std::optional<TickLabel> {
    // Only whole indices are days (the axis ends may fall between them).
    if (x != std::floor(x) || x < 0 || x >= count) return std::nullopt;
    auto index = static_cast<size_t>(x);
    // With a step of 6, indices 0, 6, 12 and so on get a date. `dates` may be shorter than
    // `count`; indices past its end stay blank.
    if (index % static_cast<size_t>(step) != 0 || index >= dates.size()) return std::nullopt;
    return TickLabel{platform::formatDate(dates[index], "Md"), muted, 9, 400, 6};
  };
  return t;
}

AnalyticsChartTitles analyticsChartTitles(engine::BuildContext& context, std::vector<platform::DateTime> dates,
                                          int count, double maxY) {
  return analyticsChartTitles(theme::themeOf(context), std::move(dates), count, maxY);
}

platform::charts::ChartBorder analyticsChartBorder(const theme::ThemeDescription& theme) {
  return {platform::charts::kBorderLeft | platform::charts::kBorderBottom,
          theme.colorScheme.outline.withOpacity(0.3).argb, 1};
}

platform::charts::ChartBorder analyticsChartBorder(engine::BuildContext& context) {
  return analyticsChartBorder(theme::themeOf(context));
}

platform::charts::GridLines analyticsChartGrid(const theme::ThemeDescription& theme, double maxY) {
  platform::charts::GridLines g;
  g.horizontal = true;
  g.vertical = false;
  // Above 50 the lines lie a fifth of the maximum apart, so 100 gives 20; this differs from the
  // quarters of the left labels.
  if (maxY > 50) g.horizontalInterval = maxY / 5;
  g.colour = theme.colorScheme.outline.withOpacity(0.2).argb;
  g.width = 1;
  return g;
}

platform::charts::GridLines analyticsChartGrid(engine::BuildContext& context, double maxY) {
  return analyticsChartGrid(theme::themeOf(context), maxY);
}

}  // namespace hub::analytics
