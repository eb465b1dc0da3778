/*
 * Draws one farm's feed and egg analytics for a chosen period. The state holds nothing but that
 * period; build turns the farm and the period into a request, watches the provider for it and
 * hands a loaded result to dataView. There the banner, the tiles, a daily chart and the checks are
 * stacked into one column. Picking another period changes the request, so the next build watches
 * another member of the provider family. The usesFeedLots flag of the result picks the wording of
 * banner, tiles and chart, because lots and feed records count kilograms differently.
 */
#include "features/farm_analytics/presentation/pages/feed_efficiency_analytics_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/format_utils.h"
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"
#include "features/farm_analytics/presentation/widgets/analytics_page_parts.h"
#include "platform/intl/number_format.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/async_value_view.h"

namespace hub::farm_analytics {
namespace {

using namespace engine;
using analytics::AnalyticsKpiCard;
using analytics::AnalyticsKpiCardProps;
using platform::formatFixed;

// The first string of each pair has the form of period_, which request() parses with std::stoi, so
// it has to be a plain number of days.
const std::vector<analytics::PeriodSegment> kFeedPeriods{{"7", "7d"}, {"30", "30d"}, {"90", "90d"}};

// Called by tileGrid with the width at hand: 720 still gives one column, anything wider gives two.
int feedColumns(double width) { return width > 720 ? 2 : 1; }

// The first four tiles are always there and the two egg ratios follow only when they have a value,
// so the result holds four to six tiles.
std::vector<Node> feedTiles(const theme::ThemeDescription& t, const FeedEfficiencyAnalytics& m) {
  const Color primary = t.colorScheme.primary;
  auto tile = [primary](std::string icon, std::string label, std::string value, std::string caption) {
    return make<AnalyticsKpiCard>(AnalyticsKpiCardProps{.icon = std::move(icon),
                                                        .label = std::move(label),
                                                        .value = std::move(value),
                                                        .color = primary,
                                                        .caption = std::move(caption)});
  };
  const bool lots = m.usesFeedLots;
  // A dash replaces a figure that would mislead: a total cost of zero or less, or the average per
  // day with feed when no day had any.
  std::vector<Node> out{
      tile("restaurant", "Total feed", formatFixed(m.totalKg, 1) + " kg",
           lots ? std::to_string(m.sourceCount) + " feed lot(s), full batch kg"
                : std::to_string(m.sourceCount) + " entries (feed + daily log)"),
      tile("payments", "Total cost", m.totalCost.sign() > 0 ? formatMwkAmount(m.totalCost, 2) : "\u2014",
           lots ? "Purchase cost on feed lot(s), if set" : "\u03a3 feed records + daily log (qty \u00d7 cost/unit)"),
      tile("calendar_month", "Avg kg / calendar day", formatFixed(m.avgKgPerDay, 2),
           "\u00f7 " + std::to_string(m.days) + " days in range"),
      tile("show_chart", "Avg kg / day with feed", m.feedDays < 1 ? "\u2014" : formatFixed(m.avgKgPerFeedDay, 2),
           std::to_string(m.feedDays) + " days with feed > 0"),
  };
  // With lots the ratio may rest on other eggs than those in the range, so the caption names
  // ratioEggs when it differs from totalEggs. With 400 eggs in the range and 900 for the ratio it
  // reads "900 eggs (cumulative since lot start, for ratio)".
  if (m.kgPerEgg)
    out.push_back(tile("egg", "Kg feed / egg", formatFixed(*m.kgPerEgg, 3),
                       !lots || m.ratioEggs == m.totalEggs
                           ? std::to_string(m.totalEggs) + " eggs (all log rows in range)"
                           : std::to_string(m.ratioEggs) + " eggs (cumulative since lot start, for ratio)"));
  // Shown whenever costPerEgg has a value, whatever the total cost is. With lots and a total of
  // zero the caption therefore asks for the purchase cost instead of explaining the division.
  if (m.costPerEgg) {
    std::string caption = !lots ? "Feed cost in range \u00f7 eggs"
                          : m.totalCost.sign() <= 0
                              ? "Add total purchase cost (MWK) on the feed lot to reflect real spend"
                              : "Lot purchase \u00f7 eggs (cumulative when one lot)";
    out.push_back(tile("attach_money", "Cost / egg", formatMwkAmount(*m.costPerEgg, 3), std::move(caption)));
  }
  return out;
}

class FeedEfficiencyAnalyticsPageState final : public platform::ConsumerState<FeedEfficiencyAnalyticsPage> {
  std::string period_ = "30";

  // Requests compare by farm and days, so calling this twice with an unchanged period names the
  // same provider member. build and dataView rely on that to watch and refresh the same data.
  InsightsRequest request() const { return {widget().farmId, std::stoi(period_)}; }

  Node dataView(BuildContext& context, const FeedEfficiencyAnalytics& m) {
    const auto& t = theme::themeOf(context);
    const bool lots = m.usesFeedLots;
    std::vector<Node> column{
        make<analytics::AnalyticsIntroBanner>(
            lots ? "Feed lots: each lot\u2019s full batch kg (e.g. 50 kg) is compared to all eggs collected in this "
                   "date range. Cumulative eggs share that batch until the lot ends. Daily kg on the chart is the "
                   "batch spread evenly across days the lot is active here. If you have no feed lots, totals fall "
                   "back to feed usage records + daily log feed quantity."
                 : "Totals use every feed usage record and daily-log feed quantity in the range. Eggs come from every "
                   "daily log row (all groups). Ratios use those full totals\u2014not a single page of results. Add a "
                   "feed lot to attribute a full purchase (e.g. 50 kg) to eggs for the period."),
        tileGrid(feedColumns, feedTiles(t, m))};
    // Without daily values the whole section is left out, heading included.
    if (!m.daily.empty()) {
      DayLineChart chart{.label = "Feed kg per calendar day", .colour = Color(0xFF2E7D32), .unit = "kg", .decimals = 1};
      // Days and values are pushed in pairs, since dayLineChart looks both up by the same index.
      for (const auto& d : m.daily) {
        chart.days.push_back(d.day);
        chart.values.push_back(d.kg);
      }
      chart.maxY = m.chartMaxY();
      column.push_back(chartSection(t, "Feed kg per calendar day",
                                    lots ? "Each lot\u2019s kg spread evenly across calendar days it is active in "
                                           "this range."
                                         : "Sum of feed records and daily-log feed quantity for that day.",
                                    dayLineChart(t, std::move(chart))));
    }
    std::vector<CheckLine> checks;
    for (const auto& check : feedChecks(m)) checks.push_back({check.icon, Color(check.argb), check.text});
    // This sentence goes above the check rows and does not replace them; checksCard draws both.
    std::optional<std::string> noEggs;
    if (m.totalEggs == 0)
      noEggs = "No eggs collected in this range\u2014feed-to-egg ratios need egg data from daily logs.";
    column.push_back(checksCard(t, checks, noEggs, feedChecksFooter(m)));
    return analyticsBody(&ref().container(), feedEfficiencyProvider(request()), std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto provider = feedEfficiencyProvider(request());
    // The retry runs after build has returned, so it captures the provider by value and takes the
    // ref from the state, not from the parameter of the same name.
    const widgets::AsyncViewOptions options{.loadingMessage = "Loading feed analytics\u2026",
                                            .onRetry = [this, provider] { this->ref().invalidate(provider); },
                                            .errorIcon = "error_outline"};
    // Changing period_ inside setState schedules the rebuild that watches the provider of the new
    // period.
    std::vector<Node> actions{make<analytics::AnalyticsPeriodSelector>(
        kFeedPeriods, period_, [this](std::string v) { setState([&] { period_ = std::move(v); }); })};
    return analyticsPage(context, "Feed analytics", widget().farmId, std::move(actions), ref.watch(provider), options,
                         [&](const FeedEfficiencyAnalytics& m) { return dataView(context, m); });
  }
};

}  // namespace

std::unique_ptr<StateBase> FeedEfficiencyAnalyticsPage::createState() const {
  return std::make_unique<FeedEfficiencyAnalyticsPageState>();
}

}  // namespace hub::farm_analytics
