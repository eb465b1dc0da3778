/*
 * Builds the egg page for one farm, from six headline tiles down to a list of checks. The state
 * holds a single choice, the period, and build() turns it with the farm id into the request that
 * picks the provider to watch. analyticsPage gets the watched value and a callback to dataView,
 * which lays out the loaded analytics as banner, tiles, trend, day chart and checks. The trend and
 * the chart are left out when the data has nothing for them. Picking another period goes through
 * setState, so the next build watches the provider for the new request.
 */
#include "features/farm_analytics/presentation/pages/egg_production_analytics_page.h"

#include <cmath>

#include "core/theme/app_theme_scope.h"
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"
#include "features/farm_analytics/presentation/widgets/analytics_page_parts.h"
#include "platform/intl/number_format.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_analytics {
namespace {

using namespace engine;
using analytics::AnalyticsKpiCard;
using analytics::AnalyticsKpiCardProps;
using platform::formatFixed;

// The first string of each pair has to be a whole number of days, because the picked one lands in
// period_ and goes through std::stoi.
const std::vector<analytics::PeriodSegment> kEggPeriods{{"7", "7d"}, {"30", "30d"}, {"90", "90d"}};

// Both limits are exclusive: 720 gives 2 columns and 420 gives 1. The six egg tiles divide evenly
// by 3, 2 and 1, so no row is left part full.
int eggColumns(double width) { return width > 720 ? 3 : width > 420 ? 2 : 1; }

std::vector<Node> eggTiles(const theme::ThemeDescription& t, const EggProductionAnalytics& m) {
  const auto& c = t.colorScheme;
  auto tile = [](std::string icon, std::string label, std::string value, Color colour,
                 std::optional<std::string> caption) {
    return make<AnalyticsKpiCard>(AnalyticsKpiCardProps{.icon = std::move(icon),
                                                        .label = std::move(label),
                                                        .value = std::move(value),
                                                        .color = colour,
                                                        .caption = std::move(caption)});
  };
  // With no producing day there is nothing to average over, so that tile shows a dash and a
  // caption saying so instead of a number.
  const bool producing = m.producingDays >= 1;
  // Stays unset when no eggs were collected, since a share of zero eggs has no meaning; the Broken
  // tile then has its count but no caption.
  std::optional<std::string> broken;
  if (m.totalEggs >= 1) broken = formatFixed(m.breakagePercentage(), 1) + "% of collected";
  return {
      tile("egg", "Eggs collected", std::to_string(m.totalEggs), c.primary, "Sum in period"),
      tile("calendar_month", "Avg / calendar day", formatFixed(m.averagePerCalendarDay(), 1), c.secondary,
           "\u00f7 " + std::to_string(m.days) + " days in range (incl. zero days)"),
      tile("trending_up", "Avg / producing day", producing ? formatFixed(m.averagePerProducingDay(), 1) : "\u2014",
           c.tertiary,
           producing ? std::to_string(m.producingDays) + " days with eggs > 0" : "No days with eggs in range"),
      tile("shopping_cart", "Sold", std::to_string(m.eggsSold), Color(0xFF2E7D32), "All rows"),
      tile("inventory_2", "Stored", std::to_string(m.eggsStored), c.primary, "All rows"),
      tile("broken_image", "Broken", std::to_string(m.eggsBroken), c.error, broken),
  };
}

// The colour and the sentence are both chosen from the one tone, so they can't disagree, while the
// pill text comes from the percentage itself. Any tone other than flat or rising falls through to
// the error colour and the "lower" sentence.
Node trendCard(const theme::ThemeDescription& t, double pct) {
  const TrendTone tone = trendTone(pct);
  const Color colour = tone == TrendTone::flat     ? t.colorScheme.onSurfaceVariant
                       : tone == TrendTone::rising ? Color(0xFF2E7D32)
                                                   : t.colorScheme.error;
  const char* sentence = tone == TrendTone::flat     ? "Roughly flat comparing first vs second half of days in range."
                         : tone == TrendTone::rising ? "Higher average daily totals in the second half of the range."
                                                     : "Lower average daily totals in the second half of the range.";
  TextStyle title = t.textTheme.titleSmall;
  title.fontWeight = 700;
  TextStyle pill = t.textTheme.labelLarge;
  pill.color = colour;
  pill.fontWeight = 700;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row({Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                                    {Text("Period trend (split)", {.style = title}),
                                     Text(sentence, {.style = t.textTheme.bodySmall})})),
                    SizedBox(12, std::nullopt),
                    Box({.padding = EdgeInsets::symmetric(12, 6),
                         .color = colour.withOpacity(0.14),
                         .radius = BorderRadius::all(100)},
                        Text(trendPillText(pct), {.style = pill}))}),
      .padding = EdgeInsets::all(16),
      .color = t.colorScheme.surfaceContainerLow,
      .elevation = 0.0});
}

class EggProductionAnalyticsPageState final : public platform::ConsumerState<EggProductionAnalyticsPage> {
  // Must match the first string of an entry in kEggPeriods, so that the selector can show the
  // starting choice.
  std::string period_ = "30";

  // Worked out from period_ on each call, so build() and dataView() name the same provider as long
  // as the period hasn't changed between them. "30" becomes 30 days; text that doesn't start with
  // a number would make std::stoi throw.
  InsightsRequest request() const { return {widget().farmId, std::stoi(period_)}; }

  Node dataView(BuildContext& context, const EggProductionAnalytics& m) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> column{
        make<analytics::AnalyticsIntroBanner>(
            "All figures use complete data for the selected range (every page loaded). Per-day eggs are the sum of "
            "all daily log rows for that date (all groups). Averages over the period use calendar days so they match "
            "how you read a calendar, not raw row counts."),
        tileGrid(eggColumns, eggTiles(t, m))};
    // The trend is optional and is dereferenced only after this test; without it the page has no
    // trend card at all, which differs from a card that says "flat".
    if (m.trendPct) column.push_back(trendCard(t, *m.trendPct));
    if (!m.daily.empty()) {
      DayLineChart chart{.label = "Eggs per calendar day", .colour = t.colorScheme.primary, .unit = "eggs"};
      // Days and values are filled in step, so the same index in both lists means the same day.
      for (const auto& d : m.daily) {
        chart.days.push_back(d.day);
        chart.values.push_back(static_cast<double>(d.eggs));
      }
      chart.maxY = m.chartMaxY();
      // Above 10 the axis is cut into five steps, so a maximum of 50 gives an interval of 10. At
      // 10 or below the interval is a whole egg, as a fifth of 4 would put marks at 0.8. This
      // reads chart.maxY, so it has to come after that is set and before the chart is moved away.
      chart.interval = chart.maxY > 10 ? chart.maxY / 5 : 1.0;
      column.push_back(chartSection(t, "Eggs per calendar day", "Farm total each day (all groups summed).",
                                    dayLineChart(t, std::move(chart))));
    }
    std::vector<CheckLine> checks;
    // A check without its own colour takes the theme's primary. The card is added even when there
    // are no daily rows to chart.
    for (const auto& check : eggChecks(m))
      checks.push_back({check.icon, check.argb ? Color(*check.argb) : t.colorScheme.primary, check.text});
    column.push_back(checksCard(t, checks, std::nullopt, eggChecksFooter(m)));
    return analyticsBody(&ref().container(), eggProductionAnalyticsProvider(request()), std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto provider = eggProductionAnalyticsProvider(request());
    // The retry closure keeps its own copy of the provider, so it reloads the request this build
    // was showing. It writes this->ref() because the parameter named ref hides the member
    // function.
    const widgets::AsyncViewOptions options{.loadingMessage = "Loading egg analytics\u2026",
                                            .onRetry = [this, provider] { this->ref().invalidate(provider); },
                                            .errorIcon = "error_outline"};
    std::vector<Node> actions{make<analytics::AnalyticsPeriodSelector>(
        kEggPeriods, period_, [this](std::string v) { setState([&] { period_ = std::move(v); }); })};
    return analyticsPage(context, "Egg production analytics", widget().farmId, std::move(actions), ref.watch(provider),
                         options, [&](const EggProductionAnalytics& m) { return dataView(context, m); });
  }
};

}  // namespace

std::unique_ptr<StateBase> EggProductionAnalyticsPage::createState() const {
  return std::make_unique<EggProductionAnalyticsPageState>();
}

}  // namespace hub::farm_analytics
