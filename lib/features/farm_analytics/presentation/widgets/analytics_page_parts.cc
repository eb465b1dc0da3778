/*
 * Builds the shared pieces of the analytics pages: the frame, cards, tile grid and two kinds of
 * line chart. The functions keep no state and turn plain values into nodes, with colours and text
 * styles taken from the theme passed in. Both charts place their points at x = 0, 1, 2 and so on
 * and turn an index back into a date for the labels, so dates and values have to run in step.
 * Callers supply the top of the y axis; it is not derived from the points here.
 */
#include "features/farm_analytics/presentation/widgets/analytics_page_parts.h"

#include <algorithm>
#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/analytics/analytics_chart.h"
#include "shared/analytics/analytics_chart_style.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_analytics {

using namespace engine;
namespace charts = platform::charts;

namespace {

Node flatCard(const theme::ThemeDescription& t, Node child) {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = std::move(child),
                                                              .padding = EdgeInsets::all(16),
                                                              .color = t.colorScheme.surfaceContainerLow,
                                                              .elevation = 0.0});
}

// The style comes in by value, so only the copy is recoloured and the theme stays as it is.
TextStyle muted(const theme::ThemeDescription& t, TextStyle s) {
  s.color = t.colorScheme.onSurfaceVariant;
  return s;
}

// A key that changes with the values, so a new load runs the rise again.
std::string keyOf(const std::vector<double>& values) {
  // Count and sum make up the key: {1, 2, 3} gives "3:6.000". The count keeps apart loads of
  // different length with equal sums, such as two periods without any feed.
  double sum = 0;
  for (double v : values) sum += v;
  return std::to_string(values.size()) + ":" + platform::formatFixed(sum, 3);
}

// Whole numbers from 10 up; one decimal below, where small kg steps need it.
std::string tick(double v) {
  // From 10 up the fraction is cut off, not rounded: 12.7 gives "12". Below that 3.5 stays "3.5",
  // while a whole 4 gives "4" without a decimal.
  return std::fabs(v) >= 10 || v == std::floor(v) ? platform::formatFixed(std::trunc(v), 0)
                                                  : platform::formatFixed(v, 1);
}

}  // namespace

Node analyticsFrame(BuildContext& context, std::string title, std::int64_t farmId, std::vector<Node> actions,
                    Node body) {
  return Scaffold({.appBar = AppBar({.titleText = std::move(title),
                                     .leading = widgets::appBarBackButton(context, farm_detail::farmLocation(farmId)),
                                     .actions = std::move(actions)}),
                   .body = std::move(body)});
}

std::vector<Node> figureCards(const std::vector<FigureCard>& figures, const std::vector<CardLook>& looks) {
  std::vector<Node> cards;
  // Pairs figures and looks by position and stops at the shorter list, so a figure without a look
  // is left out.
  for (size_t i = 0; i < figures.size() && i < looks.size(); ++i)
    cards.push_back(make<analytics::AnalyticsKpiCard>(analytics::AnalyticsKpiCardProps{.icon = looks[i].icon,
                                                                                       .label = figures[i].label,
                                                                                       .value = figures[i].value,
                                                                                       .color = looks[i].colour,
                                                                                       .caption = figures[i].caption}));
  return cards;
}

Node tileGrid(std::function<int(double)> columns, std::vector<Node> tiles) {
  // The builder runs once the width is known, after this call has ended, so it holds its own
  // copies of the tiles and the column function.
  return LayoutBuilder([columns, tiles](BuildContext&, BoxConstraints c) -> Node {
    // An unbounded width counts as 0, which gives tiles of zero width rather than endless ones.
    const double width = c.hasBoundedWidth() ? c.maxWidth : 0;
    // At least one column, since n is the divisor below. For a width of 725 and two columns, (725
    // - 12) / 2 = 356.5 becomes 356, and 356 + 12 + 356 = 724 still fits in one row.
    const int n = std::max(1, columns(width));
    // Whole pixels, so that rounding never pushes the last tile of a row down.
    const double each = std::max(0.0, std::floor((width - 12.0 * (n - 1)) / n));
    std::vector<Node> sized;
    for (const auto& tile : tiles) sized.push_back(SizedBox(each, std::nullopt, tile));
    return Wrap({.spacing = 12, .runSpacing = 12}, std::move(sized));
  });
}

Node checksCard(const theme::ThemeDescription& t, const std::vector<CheckLine>& rows,
                std::optional<std::string> instead, const std::string& footer) {
  TextStyle title = t.textTheme.titleSmall;
  title.fontWeight = 700;
  std::vector<Node> column{Text("Checks", {.style = title})};
  // Comes on top of any rows, which are still drawn below it; a caller that wants the sentence
  // alone passes no rows.
  if (instead) column.push_back(Text(*instead, {.style = t.textTheme.bodyMedium}));
  for (const auto& row : rows)
    column.push_back(Row({.crossAxis = CrossAxisAlignment::Start},
                         {Icon(row.icon, {.size = 20, .color = row.colour}), SizedBox(10, std::nullopt),
                          Expanded(Text(row.text, {.style = t.textTheme.bodyMedium}))}));
  column.push_back(Text(footer, {.style = muted(t, t.textTheme.bodySmall)}));
  return flatCard(t, Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                            std::move(column)));
}

Node sectionTitle(const theme::ThemeDescription& t, const std::string& title) {
  TextStyle style = t.textTheme.titleMedium;
  style.fontWeight = 700;
  return Padding(EdgeInsets::ltrb(0, 8, 0, 0), Text(title, {.style = style}));
}

// The chart gets a fixed height of 220, because the column sizes itself to its children and sets
// no height of its own.
Node chartSection(const theme::ThemeDescription& t, const std::string& title, const std::string& subtitle, Node chart) {
  return flatCard(t, Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min},
                            {make<analytics::AnalyticsSectionHeading>(title, subtitle), SizedBox(std::nullopt, 12),
                             SizedBox(std::nullopt, 220, std::move(chart))}));
}

Node dayLineChart(const theme::ThemeDescription& t, DayLineChart c) {
  const int n = static_cast<int>(c.values.size());
  // Without points it takes no height of its own, and the steps below can count on at least one
  // value.
  if (n == 0) return SizedBox(std::nullopt, 0);
  charts::LineSeries line{.colour = c.colour.argb, .width = 2.5};
  line.areaColour = c.colour.withOpacity(0.12).argb;
  for (int i = 0; i < n; ++i) line.points.push_back({double(i), c.values[size_t(i)]});
  charts::LineChartData data;
  data.series = {line};
  data.minX = 0;
  // The last index, not the count: 30 days run from 0 to 29. A single day gives a range from 0 to
  // 0.
  data.maxX = std::max(0, n - 1);
  data.minY = 0;
  data.maxY = c.maxY;
  const std::uint32_t mutedArgb = t.colorScheme.onSurfaceVariant.argb;
  data.left.show = true;
  data.left.reservedSize = 36;
  // The grid below uses the same interval, so that each line meets a label; when it is unset both
  // are left to the automatic one.
  data.left.interval = c.interval;
  data.left.label = [mutedArgb](double v) -> std::optional<charts::TickLabel> {
    return charts::TickLabel{tick(v), mutedArgb, 10};
  };
  data.bottom.show = true;
  data.bottom.reservedSize = 22;
  data.bottom.interval = 1;
  // With 7 days each one is labelled. With 30 the labels fall on indices 0, 7, 14, 21 and 28, and
  // with 90 on thirteen days from 0 to 84.
  const int step = n < 15 ? 1 : 7;
  data.bottom.label = [mutedArgb, step, n, days = c.days](double x) -> std::optional<charts::TickLabel> {
    // The axis passes a double, so it is rounded to the nearest day first. Positions outside the
    // points or the dates get no label, which also keeps the lookup below in bounds.
    const double at = std::round(x);
    if (at < 0 || at >= n || size_t(at) >= days.size() || static_cast<int>(at) % step != 0) return std::nullopt;
    return charts::TickLabel{platform::formatDate(days[size_t(at)], "Md"), mutedArgb, 9, 400, 6};
  };
  data.grid.horizontal = true;
  data.grid.vertical = false;
  data.grid.horizontalInterval = c.interval;
  data.grid.colour = t.colorScheme.outline.withOpacity(0.2).argb;
  data.border = {};
  const std::string key = keyOf(c.values);
  return make<analytics::AnalyticsChart>(analytics::AnalyticsChartProps{
      .data = std::move(data),
      .label = c.label,
      .dataKey = key,
      .lineTooltip = [c](const charts::LineSpot& spot) -> std::optional<std::string> {
        // The index is checked against the values only, so callers must supply a day for each
        // value.
        if (spot.index < 0 || size_t(spot.index) >= c.values.size()) return std::nullopt;
        return platform::formatDate(c.days[size_t(spot.index)], "yMMMd") + "\n" +
               platform::formatFixed(c.values[size_t(spot.index)], c.decimals) + " " + c.unit;
      }});
}

// The dates set the number of points, so each line drawn must hold at least as many values as
// there are dates; further values are not plotted.
Node datedLineChart(const theme::ThemeDescription& t, const std::string& label, const DatedSeries& series,
                    const std::vector<DatedLine>& styles, const std::string& empty) {
  const int n = static_cast<int>(series.dates.size());
  if (n == 0) return Center(Text(empty, {.style = muted(t, t.textTheme.bodyMedium)}));
  charts::LineChartData data;
  std::vector<double> all;
  // Lines without a style, and styles without a line, are skipped. Lines are added in order, and
  // the caller relies on that to put its main line last, above the others.
  for (size_t l = 0; l < series.lines.size() && l < styles.size(); ++l) {
    charts::LineSeries line{.colour = styles[l].colour.argb, .width = styles[l].width};
    for (int i = 0; i < n; ++i) line.points.push_back({double(i), series.lines[l][size_t(i)]});
    // Collects the values of all drawn lines, so that a change in one of them can change the
    // chart's key.
    all.insert(all.end(), series.lines[l].begin(), series.lines[l].end());
    data.series.push_back(std::move(line));
  }
  data.minX = 0;
  data.maxX = std::max(0, n - 1);
  data.minY = 0;
  data.maxY = series.maxY;
  // Titles and grid get the same top value as the axis, so labels, lines and points share one
  // scale.
  auto titles = analytics::analyticsChartTitles(t, series.dates, n, series.maxY);
  data.left = titles.left;
  data.bottom = titles.bottom;
  data.grid = analytics::analyticsChartGrid(t, series.maxY);
  data.border = analytics::analyticsChartBorder(t);
  return make<analytics::AnalyticsChart>(
      analytics::AnalyticsChartProps{.data = std::move(data), .label = label, .dataKey = keyOf(all)});
}

}  // namespace hub::farm_analytics
