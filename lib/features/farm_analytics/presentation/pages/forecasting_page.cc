/*
 * Draws the forecast of one farm for a chosen horizon. The horizon is the only state; build makes
 * a request from it, watches the matching provider and passes a loaded Forecast to dataView, which
 * lays out the summary, figure cards, three charts and the model's inputs. No figure is computed
 * here: texts, cards and series come ready from the Forecast. Cards and line styles are matched to
 * that data by position, so their order here has to follow the order there.
 */
#include "features/farm_analytics/presentation/pages/forecasting_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"
#include "features/farm_analytics/presentation/widgets/analytics_page_parts.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/async_value_view.h"

namespace hub::farm_analytics {
namespace {

using namespace engine;

// The first string of each pair has the form of horizon_, which request() parses with std::stoi,
// so it has to be a plain number of days.
const std::vector<analytics::PeriodSegment> kHorizons{{"7", "7d"}, {"14", "14d"}, {"30", "30d"}};
// Opaque ARGB values. Each one colours a figure card, a chart and that chart's legend, which ties
// the three together for the reader.
constexpr std::uint32_t kAmber = 0xFFF9A825, kGreen = 0xFF43A047, kBlue = 0xFF1E88E5;
constexpr const char* kNoForecast = "Not enough historical data for a forecast.";

// Pessimistic and optimistic at 22 % opacity, then the expected line on top.
Node bandChart(const theme::ThemeDescription& t, const std::string& label, const DatedSeries& series, Color colour) {
  // The styles go to the series' lines by index, so the expected line must come third. A series
  // with fewer lines uses only the first styles, and one without dates shows kNoForecast in place
  // of the chart.
  return datedLineChart(t, label, series,
                        {{colour.withOpacity(0.22), 1.5}, {colour.withOpacity(0.22), 1.5}, {colour, 2.5}}, kNoForecast);
}

class ForecastingPageState final : public platform::ConsumerState<ForecastingPage> {
  std::string horizon_ = "14";

  InsightsRequest request() const { return {widget().farmId, std::stoi(horizon_)}; }

  Node dataView(BuildContext& context, const Forecast& f) {
    const auto& t = theme::themeOf(context);
    // A copy, so that the heavier weight stays with this heading and leaves the theme's own style
    // alone.
    TextStyle title = t.textTheme.headlineSmall;
    title.fontWeight = 800;
    // figureCards pairs the three looks with the forecast's cards in order and stops at the
    // shorter list, so a fourth card would need a fourth look here to appear.
    std::vector<Node> column{
        Text(f.farmName(), {.style = title}),
        make<analytics::AnalyticsIntroBanner>(
            "Projections use recent daily logs with a weighted moving average and trend. Shaded bands show optimistic "
            "and pessimistic scenarios\u2014not guarantees."),
        make<analytics::AnalyticsExecutiveSummary>("How to read this forecast", f.summaryLines()),
        make<analytics::AnalyticsKpiWrap>(figureCards(
            f.cards(), {{"egg", Color(kAmber)}, {"payments", Color(kBlue)}, {"restaurant", Color(kGreen)}})),
        sectionTitle(t, "Egg yield"),
        make<analytics::AnalyticsChartCard>(analytics::AnalyticsChartCardProps{
            .title = "Daily egg forecast",
            .subtitle = "Solid line = expected; lighter lines = scenario band.",
            .chart = bandChart(t, "Daily egg forecast", f.eggs, Color(kAmber)),
            .legend = {make<analytics::AnalyticsChartLegend>(Color(kAmber), "Expected"),
                       make<analytics::AnalyticsChartLegend>(Color(kAmber), "Optimistic / pessimistic", true)}}),
        sectionTitle(t, "Feed demand"),
        make<analytics::AnalyticsChartCard>(analytics::AnalyticsChartCardProps{
            .title = "Daily feed forecast (kg)",
            .subtitle = "Based on recent feed quantities in daily logs.",
            .chart = bandChart(t, "Daily feed forecast (kg)", f.feed, Color(kGreen)),
            .legend = {make<analytics::AnalyticsChartLegend>(Color(kGreen), "Expected")}}),
        sectionTitle(t, "Revenue"),
        make<analytics::AnalyticsChartCard>(analytics::AnalyticsChartCardProps{
            .title = "Daily revenue forecast",
            .subtitle = "Eggs \u00d7 average price from your logs or market data.",
            .chart = bandChart(t, "Daily revenue forecast", f.revenue, Color(kBlue)),
            .legend = {make<analytics::AnalyticsChartLegend>(Color(kBlue), "Expected")}}),
        sectionTitle(t, "Assumptions"),
        make<analytics::AnalyticsDetailCard>("Model inputs", f.modelInputs())};
    // The market card is added only when the forecast carries such a context, so no empty card is
    // shown.
    if (auto market = f.marketContext())
      column.push_back(make<analytics::AnalyticsDetailCard>("Market context", *market));
    // The request is built again from the same horizon, so it equals the one watched in build and
    // the pull-down refresh reloads the data on screen.
    return analyticsBody(&ref().container(), forecastProvider(request()), std::move(column));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Kept in a local so that watching and retrying use the same member; the retry copies it, as
    // it runs after build has returned.
    const auto provider = forecastProvider(request());
    const widgets::AsyncViewOptions options{.loadingMessage = "Generating forecasts\u2026",
                                            .onRetry = [this, provider] { this->ref().invalidate(provider); }};
    std::vector<Node> actions{make<analytics::AnalyticsPeriodSelector>(
        kHorizons, horizon_, [this](std::string v) { setState([&] { horizon_ = std::move(v); }); })};
    return analyticsPage(context, "Forecasting", widget().farmId, std::move(actions), ref.watch(provider), options,
                         [&](const Forecast& f) { return dataView(context, f); });
  }
};

}  // namespace

std::unique_ptr<StateBase> ForecastingPage::createState() const { return std::make_unique<ForecastingPageState>(); }

}  // namespace hub::farm_analytics
