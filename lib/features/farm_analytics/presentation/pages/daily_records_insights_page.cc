/*
 * Shows the insights computed from a farm's daily logs for 7, 30 or 90 days. The state turns the
 * period into a request, build watches the provider for it, and dataView passes the one
 * DailyRecordsInsights value to free functions that build the summary, cards, charts and group
 * rows. Those functions keep no state, and they read optional rates after testing the totals or
 * baselines the rates need. In the charts a day's position in dayPoints is its x value, which the
 * axis labels and tooltips use to find the day again.
 */
#include "features/farm_analytics/presentation/pages/daily_records_insights_page.h"

#include <cmath>
#include <string>

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_analytics/data/insights_charts.h"
#include "features/farm_analytics/presentation/providers/daily_records_insights_provider.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "platform/charts/bar_chart.h"
#include "platform/charts/line_chart.h"
#include "platform/charts/pie_chart.h"
#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/analytics/analytics_chart.h"
#include "shared/analytics/analytics_chart_style.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_analytics {
namespace {

using namespace engine;
using analytics::AnalyticsKpiCard;
using analytics::AnalyticsKpiCardProps;
using platform::formatFixed;
namespace charts = platform::charts;

std::string fixed(double v, int decimals) { return formatFixed(v, decimals); }
std::string count(std::int64_t v) { return std::to_string(v); }

// The theme roles follow the current colour scheme, while `fixed` leaves the switch and takes the
// colour stored in the accent itself.
Color accentColour(const theme::ThemeDescription& t, const InsightAccent& a) {
  switch (a.role) {
    case InsightAccent::Role::primary: return t.colorScheme.primary;
    case InsightAccent::Role::secondary: return t.colorScheme.secondary;
    case InsightAccent::Role::outline: return t.colorScheme.outline;
    case InsightAccent::Role::fixed: break;
  }
  return Color(a.argb);
}

// Lines are added from the most general to the most specific figure, each under its own condition.
// The optional rates are read without a test of their own: the conditions on the totals are what
// vouches for them, so a loosened condition needs a new test at the rate.
std::vector<std::string> summaryLines(const DailyRecordsInsights& s) {
  std::vector<std::string> lines;
  const std::string n = std::to_string(s.periodDays);
  // A comparison needs eggs in both windows. With eggs in this window alone the plain total is
  // given, and without eggs neither line appears.
  if (s.totalEggs > 0 && s.prevTotalEggs > 0) {
    // The sign is dropped because the wording gives the direction: a change of -12.4 reads "down
    // about 12%". Equal totals take the "up" wording.
    const std::string p = fixed(std::fabs(*s.changePercentage()), 0);
    if (s.totalEggs >= s.prevTotalEggs)
      lines.push_back("Eggs are up about " + p + "% vs the previous " + n + "-day window.");
    else
      lines.push_back("Eggs are down about " + p + "% vs the previous " + n +
                      "-day window\u2014check logging gaps first, then inputs and health.");
  } else if (s.totalEggs > 0) {
    lines.push_back(fixed(s.totalEggs, 0) + " eggs logged this period across all rows.");
  }
  if (s.totalBaseline > 0 && s.totalEggs > 0)
    lines.push_back("About " + fixed(*s.eggsPerBaselineUnit(), 1) +
                    " eggs per baseline unit for the full period (combined groups).");
  if (s.totalFeedKg > 0 && s.totalEggs > 0)
    lines.push_back("Feed efficiency snapshot: " + fixed(*s.feedPerEgg(), 2) + " kg feed per egg.");
  // Losses can be put in relation to stock once there is a baseline of at least 1. Below that the
  // line gives the bare count and asks for baseline units, and lossesPerBaseline() is not read.
  if (s.totalMortality > 0 && s.totalBaseline < 1)
    lines.push_back(count(s.totalMortality) +
                    " losses recorded\u2014add baseline units on groups to compare losses to stock size.");
  else if (s.totalMortality > 0)
    lines.push_back("Losses: " + count(s.totalMortality) + " recorded (~" + fixed(*s.lossesPerBaseline(), 1) +
                    "% of combined baseline units).");
  // The clamp keeps the sentence within 0% and 100% of days, whatever the coverage figure is.
  if (s.activeDays > 0 && s.periodDays > 0)
    lines.push_back("You logged activity on " + fixed(std::clamp(s.coveragePercentage(), 0.0, 100.0), 0) +
                    "% of days in this range; fuller coverage makes trends safer to trust.");
  // Reached when there was nothing to say about eggs, feed, losses or active days, so the summary
  // is not empty.
  if (lines.empty())
    lines.push_back("Log daily rows (per group or whole farm) to unlock comparisons and unit-based rates.");
  return lines;
}

std::string eggCompareLine(const DailyRecordsInsights& s) {
  std::string text;
  if (auto change = s.changePercentage())
    text = "vs prior " + std::to_string(s.periodDays) +
           " days: " + (s.totalEggs >= s.prevTotalEggs ? "\u2191" : "\u2193") + " " + fixed(*change, 0) + "%";
  else
    text = "vs prior window: no baseline";
  // The prior average becomes a second line of the same caption and is left out when that window
  // had no eggs to average.
  if (s.prevDailyMean > 0) text += "\nPrior avg on days with logs: " + fixed(s.prevDailyMean, 1) + " eggs/day";
  return text;
}

// Four cards are shown for any data: eggs, average, feed and mortality. The two baseline cards
// come ahead of them when recording groups have units set, so the number of cards is four or six.
std::vector<Node> kpiCards(const theme::ThemeDescription& t, const DailyRecordsInsights& s) {
  const auto& c = t.colorScheme;
  std::vector<Node> cards;
  // This condition also covers the reading of eggsPerBaselineUnit() in the second card.
  if (s.totalBaseline > 0) {
    cards.push_back(make<AnalyticsKpiCard>(
        AnalyticsKpiCardProps{.icon = "groups",
                              .label = "Baseline units",
                              .value = count(s.totalBaseline),
                              .color = c.tertiary,
                              .caption = "Sum of units set on recording groups (birds, plants, tanks, etc.)"}));
    cards.push_back(make<AnalyticsKpiCard>(
        AnalyticsKpiCardProps{.icon = "pie_chart_outline",
                              .label = "Eggs / unit",
                              .value = fixed(*s.eggsPerBaselineUnit(), 1),
                              .color = c.primaryContainer,
                              .caption = "Period eggs \u00f7 combined baseline (productivity proxy)"}));
  }
  cards.push_back(make<AnalyticsKpiCard>(AnalyticsKpiCardProps{.icon = "egg",
                                                               .label = "Eggs (period)",
                                                               .value = fixed(s.totalEggs, 0),
                                                               .color = c.primary,
                                                               .caption = eggCompareLine(s)}));
  // Without an average the card stays in place and shows a dash, so the order of the cards does
  // not depend on it.
  auto average = s.averagePerActiveDay();
  cards.push_back(make<AnalyticsKpiCard>(AnalyticsKpiCardProps{
      .icon = "today",
      .label = "Avg / logged day",
      .value = average ? fixed(*average, 1) : "\u2014",
      .color = c.secondary,
      .caption = std::to_string(s.activeDays) + " of " + std::to_string(s.periodDays) + " days with data"}));
  // Stays empty when there is no feed-per-egg rate, and the card then shows the kilograms without
  // a caption.
  std::optional<std::string> feedCaption;
  if (auto perEgg = s.feedPerEgg()) feedCaption = fixed(*perEgg, 2) + " kg / egg";
  cards.push_back(make<AnalyticsKpiCard>(AnalyticsKpiCardProps{.icon = "restaurant",
                                                               .label = "Feed (kg)",
                                                               .value = fixed(s.totalFeedKg, 1),
                                                               .color = c.tertiary,
                                                               .caption = feedCaption}));
  // The caption has a percentage when there is a baseline and a plain note otherwise. The test
  // comes first because the rate is read without a check of its own.
  cards.push_back(make<AnalyticsKpiCard>(AnalyticsKpiCardProps{
      .icon = "heart_broken_outlined",
      .label = "Mortality",
      .value = count(s.totalMortality),
      .color = c.error,
      .caption = s.totalBaseline < 1 ? std::string("All log rows in period")
                                     : fixed(*s.lossesPerBaseline(), 2) + "% of combined baseline (rough proxy)"}));
  return cards;
}

// Charts and the texts that replace them when there is nothing to draw use the same card, so a
// section looks alike in both cases.
Node flatCard(const theme::ThemeDescription& t, Node child) {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = std::move(child),
                                                              .padding = EdgeInsets::all(14),
                                                              .color = t.colorScheme.surfaceContainerLow,
                                                              .elevation = 0.0});
}

// Comes back already wrapped in Expanded, so it has to be a direct child of a row; groupCard puts
// three of them side by side.
Node statChip(const theme::ThemeDescription& t, const std::string& label, const std::string& value) {
  return Expanded(
      Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min},
             {Text(label, {.style = t.textTheme.labelSmall}), Text(value, {.style = t.textTheme.titleSmall})}));
}

// The header and the three period totals appear for each group. The rates below them are added
// when the group has a baseline and the figure concerned is above 0.
Node groupCard(const theme::ThemeDescription& t, const GroupPeriodRow& row) {
  std::vector<Node> header{Expanded(Text(row.name, {.style = t.textTheme.titleSmall}))};
  if (row.baselineQuantity) header.push_back(Chip({.label = count(*row.baselineQuantity) + " units"}));
  std::vector<Node> column{Row(std::move(header)), SizedBox(std::nullopt, 8),
                           Row({statChip(t, "Eggs", count(row.eggs)), statChip(t, "Feed", fixed(row.feedKg, 1) + " kg"),
                                statChip(t, "Losses", count(row.mortality))})};
  // Without eggs the line is left out instead of reading "0.0 eggs per baseline unit". The test of
  // the baseline also precedes the reading of the optional rate.
  if (row.baselineQuantity && row.eggs > 0)
    column.push_back(Text(fixed(*row.outputPerUnit(), 1) + " eggs per baseline unit over this period",
                          {.style = t.textTheme.bodySmall}));
  if (row.baselineQuantity && row.mortality > 0) {
    // The style is copied before it is recoloured, so the error colour stays with this line.
    TextStyle style = t.textTheme.bodySmall;
    style.color = t.colorScheme.error;
    column.push_back(
        Text(fixed(*row.lossPercentage(), 2) + "% loss vs this group\u2019s baseline (proxy)", {.style = style}));
  }
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 4},
                      std::move(column))});
}

Node highlightRow(const theme::ThemeDescription& t, const std::string& icon, Color colour, const std::string& text) {
  return Row({Icon(icon, {.size = 20, .color = colour}), SizedBox(8, std::nullopt),
              Expanded(Text(text, {.style = t.textTheme.bodyMedium}))});
}

// Keeps the order of dayPoints, so entry i is the day drawn at x = i.
std::vector<platform::DateTime> daysOf(const DailyRecordsInsights& s) {
  std::vector<platform::DateTime> days;
  for (const auto& p : s.dayPoints) days.push_back(p.day);
  return days;
}

// One key for all charts of the page, made of the period and the totals: 30 days with 950 eggs,
// 84.5 kg of feed and 3 losses give "30:950:84.5:3".
std::string dataKey(const DailyRecordsInsights& s) {
  return std::to_string(s.periodDays) + ":" + fixed(s.totalEggs, 0) + ":" + fixed(s.totalFeedKg, 1) + ":" +
         count(s.totalMortality);
}

// Needs at least one day: with none the upper bound would be -1, below the lower bound, which
// std::clamp does not allow. The charts see to this before they call it.
std::string longDay(const DailyRecordsInsights& s, int index) {
  index = std::clamp(index, 0, static_cast<int>(s.dayPoints.size()) - 1);
  return platform::formatDate(s.dayPoints[size_t(index)].day, "yMMMd");
}

Node eggLineChart(const theme::ThemeDescription& t, const DailyRecordsInsights& s) {
  const int n = static_cast<int>(s.dayPoints.size());
  // Returning here keeps the tooltip below from clamping to an index of -1.
  if (n == 0) return SizedBox(std::nullopt, 0);
  const double maxY = eggLineMaxY(s);
  charts::LineChartData data;
  // The daily totals are a solid line with a tinted area under it; the average is a thinner dashed
  // line without an area.
  charts::LineSeries daily{.colour = t.colorScheme.primary.argb, .width = 2.5, .curved = true};
  daily.areaColour = t.colorScheme.primary.withOpacity(0.12).argb;
  charts::LineSeries average{.colour = t.colorScheme.tertiary.argb, .width = 2, .curved = true, .dashes = {6, 4}};
  // Both lines take their y value at the same index, so rolling7 has to hold an entry for each
  // entry of dayPoints.
  for (int i = 0; i < n; ++i) {
    daily.points.push_back({double(i), double(s.dayPoints[size_t(i)].eggs)});
    average.points.push_back({double(i), s.rolling7[size_t(i)]});
  }
  // The order matters to the tooltip, which takes series 0 for the daily totals and anything else
  // for the average.
  data.series = {daily, average};
  data.minX = 0;
  // The last x is the index of the last day: 30 days span 0 to 29, and a single day gives 0.
  data.maxX = std::max(0, n - 1);
  data.minY = 0;
  data.maxY = maxY;
  // Titles and grid get the same top as the data, so that labels and grid lines are worked out for
  // the range that is drawn.
  auto titles = analytics::analyticsChartTitles(t, daysOf(s), n, maxY);
  data.left = titles.left;
  data.bottom = titles.bottom;
  data.grid = analytics::analyticsChartGrid(t, maxY);
  data.border = analytics::analyticsChartBorder(t);
  auto points = std::make_shared<const DailyRecordsInsights>(s);  // outlives this build
  return make<analytics::AnalyticsChart>(analytics::AnalyticsChartProps{
      .data = std::move(data),
      .label = "Egg production trend",
      .dataKey = dataKey(s),
      .lineTooltip = [points, n](const charts::LineSpot& spot) -> std::optional<std::string> {
        // The index is clamped before it is used for both vectors, so a spot outside the days
        // shows the nearest day's figures.
        const int i = std::clamp(spot.index, 0, n - 1);
        if (spot.series == 0) return longDay(*points, i) + "\n" + count(points->dayPoints[size_t(i)].eggs) + " eggs";
        return longDay(*points, i) + "\n7d avg: " + fixed(points->rolling7[size_t(i)], 1);
      }});
}

// Builds the bars for feed or for losses, depending on `mortality`: the flag picks the figure, the
// colour and the handling of the left axis. The caller passes a maxY it has already tested, as a
// period without values has no range.
charts::BarChartData dayBars(const theme::ThemeDescription& t, const DailyRecordsInsights& s, bool mortality,
                             double maxY) {
  const int n = static_cast<int>(s.dayPoints.size());
  charts::BarChartData data;
  const Color colour = mortality ? t.colorScheme.error : t.colorScheme.secondary;
  // One group with one bar for each day, at x = index. Days without a value keep their group with
  // a bar of 0, so positions and days stay in step.
  for (int i = 0; i < n; ++i) {
    const auto& p = s.dayPoints[size_t(i)];
    data.groups.push_back({.x = double(i),
                           .rods = {{.value = mortality ? double(p.mortality) : p.feedKg,
                                     .colour = colour.argb,
                                     .width = dayBarWidth(size_t(n)),
                                     .radius = 2}}});
  }
  data.maxY = maxY;
  const std::uint32_t muted = t.colorScheme.onSurfaceVariant.argb;
  data.left.show = true;
  data.left.reservedSize = 36;
  // Whole losses: a tick between two counts would repeat a label.
  if (mortality) data.left.interval = std::max(1.0, std::ceil(charts::automaticInterval(0, maxY)));
  // Feed ticks are labelled at any value, rounded to whole kilograms. Loss ticks go through
  // mortalityAxisLabel: with 4 as the highest daily loss the top is 4.8 and gets no label, while 4
  // gets one.
  data.left.label = [muted, mortality](double v) -> std::optional<charts::TickLabel> {
    if (!mortality) return charts::TickLabel{fixed(v, 0), muted, 10};
    if (auto text = mortalityAxisLabel(v)) return charts::TickLabel{*text, muted, 10};
    return std::nullopt;
  };
  data.bottom.show = true;
  data.bottom.reservedSize = 22;
  // The step thins out the dates under the bars, as not each day's label is written.
  const int step = analytics::analyticsBarLabelStep(n);
  // The range is tested before the index is used, and x has to be a whole number that the step
  // divides. With 30 days and a step of 5, labels stand at 0, 5, 10 and so on to 25. The callback
  // holds its own list of days because it runs after this function has returned.
  data.bottom.label = [muted, step, n, days = daysOf(s)](double x) -> std::optional<charts::TickLabel> {
    if (x != std::floor(x) || x < 0 || x >= n || static_cast<int>(x) % step != 0) return std::nullopt;
    return charts::TickLabel{platform::formatDate(days[size_t(x)], "Md"), muted, 9, 400, 6};
  };
  // The feed chart's grid and bottom axis for both, and neither has a border.
  data.grid = analytics::analyticsChartGrid(t, 0);
  return data;
}

// Answers for both the chart and its absence, so the caller can add the result to the page without
// testing it.
Node barChart(const theme::ThemeDescription& t, const DailyRecordsInsights& s, bool mortality) {
  if (s.dayPoints.empty()) return SizedBox(std::nullopt, 0);
  auto maxY = mortality ? mortalityBarsMaxY(s) : feedBarsMaxY(s);
  // No range means no value above 0 on any day. For losses nothing is drawn, while feed keeps its
  // section and says that quantities are missing.
  if (!maxY) {
    if (mortality) return SizedBox(std::nullopt, 0);
    return flatCard(t, Text("No feed quantities in daily logs for this range."));
  }
  auto data = dayBars(t, s, mortality, *maxY);
  analytics::AnalyticsChartProps props{
      .data = std::move(data), .label = mortality ? "Mortality by day" : "Feed use by day", .dataKey = dataKey(s)};
  // Feed bars get a tooltip with the date and the kilograms; for losses the property stays unset.
  if (!mortality) {
    auto points = std::make_shared<const DailyRecordsInsights>(s);  // outlives this build
    props.barTooltip = [points](const charts::PlacedBar& bar) -> std::optional<std::string> {
      // The negative case is tested first, because converting a negative group to size_t would
      // give a huge number. A bar outside the days gets no tooltip text.
      if (bar.group < 0 || size_t(bar.group) >= points->dayPoints.size()) return std::nullopt;
      return longDay(*points, bar.group) + "\n" + fixed(points->dayPoints[size_t(bar.group)].feedKg, 1) + " kg";
    };
  }
  return flatCard(t, make<analytics::AnalyticsChart>(std::move(props)));
}

// Sections, legend and tooltips all come from one list of parts, so a part that eggMixParts left
// out is missing from all three.
Node eggMixPie(const theme::ThemeDescription& t, const DailyRecordsInsights& s) {
  auto parts = eggMixParts(s);
  if (parts.empty()) return flatCard(t, Text("No eggs collected in this range to chart."));
  charts::PieChartData data;
  data.centreSpaceRadius = 36;
  data.sectionSpace = 2;
  std::vector<Node> legend;
  // Sections are added in the order of `parts`, which lets the tooltip use a section's index to
  // find its part.
  for (const auto& part : parts) {
    // A part without a colour of its own, the remainder, takes the theme's primary colour, in the
    // ring and in the legend alike.
    const Color colour = part.argb ? Color(*part.argb) : t.colorScheme.primary;
    data.sections.push_back({.value = part.value,
                             .colour = colour.argb,
                             .radius = 48,
                             .title = charts::TickLabel{part.share, 0xFFFFFFFF, 11, 600}});
    legend.push_back(Row({Box({.width = 12, .height = 12, .color = colour}), SizedBox(8, std::nullopt),
                          Text(part.label + ": " + fixed(part.value, 0), {.style = t.textTheme.bodySmall})}));
  }
  Node pie = make<analytics::AnalyticsChart>(
      analytics::AnalyticsChartProps{.data = std::move(data),
                                     .label = "Where eggs went (period totals)",
                                     .dataKey = dataKey(s),
                                     .height = 200,
                                     .width = 200,
                                     .pieTooltip = [parts](int i) -> std::optional<std::string> {
                                       // `parts` is copied into the callback, which runs after
                                       // this function has returned. An index outside the list, a
                                       // negative one included, gives no tooltip.
                                       if (i < 0 || size_t(i) >= parts.size()) return std::nullopt;
                                       return parts[size_t(i)].label + ": " + fixed(parts[size_t(i)].value, 0);
                                     }});
  return flatCard(
      t, Wrap({.spacing = 24, .runSpacing = 12},
              {std::move(pie), Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                                      std::move(legend))}));
}

// The selected period is the one piece of state here. It is kept as the selector's text and turned
// into a number in request(), so each selectable value has to be one that std::stoi can read.
class DailyRecordsInsightsPageState final : public platform::ConsumerState<DailyRecordsInsightsPage> {
  std::string period_ = "30";

  InsightsRequest request() const { return {widget().farmId, std::stoi(period_)}; }

  // Runs when there is an answer. The period selector is part of this view, so it is absent while
  // the loading or the error view is shown.
  Node dataView(BuildContext& context, const DailyRecordsInsights& s) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> column;
    column.push_back(Align(Alignment::centerLeft(),
                           make<analytics::AnalyticsPeriodSelector>(
                               std::vector<analytics::PeriodSegment>{{"7", "7d"}, {"30", "30d"}, {"90", "90d"}},
                               period_, [this](std::string value) { setState([&] { period_ = std::move(value); }); })));
    column.push_back(make<analytics::AnalyticsIntroBanner>(
        "Charts roll up every daily log by calendar day. When you set baseline units on each recording group, we "
        "also show per-group and farm-wide rates."));
    column.push_back(make<analytics::AnalyticsExecutiveSummary>("At a glance", summaryLines(s)));
    column.push_back(make<analytics::AnalyticsKpiWrap>(kpiCards(t, s)));
    // Without group rows the heading is left out as well.
    if (s.hasRecordingGroupRows()) {
      column.push_back(make<analytics::AnalyticsSectionHeading>(
          "By recording group", "Period totals from daily logs. Rates use each group\u2019s baseline units when set."));
      for (const auto& row : s.groupRows) column.push_back(groupCard(t, row));
    }
    // A best day without eggs is not worth naming, so the count is tested along with the label.
    if (s.bestDayLabel && s.bestDayEggs > 0)
      column.push_back(highlightRow(t, "emoji_events", t.colorScheme.primary,
                                    "Best day in range: " + *s.bestDayLabel + " (" + count(s.bestDayEggs) + " eggs)"));
    // When both labels name the same day, as with a single logged day, the row would repeat the
    // one above and is left out.
    if (s.lowestDayLabel && s.lowestDayEggs > 0 && s.lowestDayLabel != s.bestDayLabel)
      column.push_back(highlightRow(t, "flag", t.colorScheme.onSurfaceVariant,
                                    "Lowest day: " + *s.lowestDayLabel + " (" + count(s.lowestDayEggs) + " eggs)"));
    column.push_back(make<analytics::AnalyticsChartCard>(analytics::AnalyticsChartCardProps{
        .title = "Egg production trend",
        .subtitle = "Each point is the farm total for that day (all groups). Solid = daily total; dashed = 7-day "
                    "average.",
        .chart = eggLineChart(t, s),
        .legend = {make<analytics::AnalyticsChartLegend>(t.colorScheme.primary, "Daily eggs"),
                   make<analytics::AnalyticsChartLegend>(t.colorScheme.tertiary, "7-day average", true)}}));
    column.push_back(make<analytics::AnalyticsSectionHeading>(
        "Feed use by day", "Sum of kg from every log row that day\u2014use with the egg line to sense feed response."));
    column.push_back(barChart(t, s, false));
    // Tested here although barChart draws nothing without losses, because the heading would
    // otherwise stand alone.
    if (s.totalMortality > 0) {
      column.push_back(
          make<analytics::AnalyticsSectionHeading>("Mortality by day", "Watch spikes and follow up quickly."));
      column.push_back(barChart(t, s, true));
    }
    column.push_back(make<analytics::AnalyticsSectionHeading>(
        "Where eggs went (period totals)", "Sold, stored, broken, and the remainder of what was collected."));
    column.push_back(eggMixPie(t, s));
    column.push_back(make<analytics::AnalyticsSectionHeading>(
        "Decision prompts", "Automated checks for this window\u2014read with the summary and charts above."));
    for (const auto& insight : s.insights)
      column.push_back(make<analytics::AnalyticsInsightCard>(
          analytics::AnalyticsInsightCardProps{.icon = insight.icon,
                                               .color = accentColour(t, insight.accent),
                                               .title = insight.title,
                                               .body = insight.body}));
    // The refresh callback holds the container and a copy of the request, so it reloads the farm
    // and period this view was built for without going through the state.
    auto* container = &ref().container();
    return make<analytics::AnalyticsPageBody>(
        [container, r = request()] { return refreshDailyRecordsInsights(container, r); },
        Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(column)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Depends on period_, so the rebuild after a change of period watches the provider of the new
    // request.
    const auto provider = dailyRecordsInsightsProvider(request());
    const auto value = ref.watch(provider);
    // The retry callback copies the provider for use after build has returned, and invalidating it
    // discards the failed result.
    const widgets::AsyncViewOptions options{.loadingMessage = "Building insights\u2026",
                                            .onRetry = [this, provider] { this->ref().invalidate(provider); },
                                            .errorText = [](std::exception_ptr e) { return describeException(e); },
                                            .errorIcon = "error_outline"};
    // Every load shows the loading view, a reload included.
    Node body = value.isLoading() ? widgets::asyncLoadingView(options)
                                  : widgets::asyncValueView(value, options, [&](const DailyRecordsInsights& s) {
                                      return dataView(context, s);
                                    });
    return Scaffold(
        {.appBar = AppBar({.titleText = "Daily records insights",
                           .leading = widgets::appBarBackButton(context, farm_detail::farmLocation(widget().farmId))}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> DailyRecordsInsightsPage::createState() const {
  return std::make_unique<DailyRecordsInsightsPageState>();
}

}  // namespace hub::farm_analytics
