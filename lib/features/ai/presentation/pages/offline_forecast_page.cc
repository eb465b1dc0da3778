/*
 * Shows a farm's offline egg forecast as a line of text about its basis and a line chart of the
 * expected values. The state's reading() names the provider, and the result passes from the base
 * state's value through the async view to the two cards. The chart's data is computed in full
 * during build; the canvas then paints from its own copy.
 */
#include "features/ai/presentation/pages/offline_forecast_page.h"

#include <algorithm>

#include "core/theme/app_theme_scope.h"
#include "features/ai/presentation/providers/ai_tool_reads.h"
#include "features/ai/presentation/widgets/ai_local_read_state.h"
#include "features/ai/presentation/widgets/ai_page_ui.h"
#include "platform/charts/line_chart.h"
#include "shared/analytics/analytics_chart_style.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::ai {
namespace {

using namespace engine;
namespace charts = platform::charts;

constexpr Color kBlue = 0xFF1E88E5;

// "Confidence: low · 0 days with eggs · Price from none".
std::string forecastSummary(const OfflineForecastResult& result) {
  // Confidence and price source are inserted as the result words them, without translation or a
  // fallback for empty text.
  return "Confidence: " + result.confidence + " · " + std::to_string(result.dataPoints) +
         " days with eggs · Price from " + result.priceSource;
}

// One straight blue line over the 14 expected values, grid lines only.
Node eggForecastChart(BuildContext& context, const OfflineForecastResult& result) {
  charts::LineSeries line{.colour = kBlue.argb, .width = 2.5};
  double maxY = 0;
  // A value's index is its x, so the points are one step apart. The same pass finds the highest
  // value; maxY starts at 0, so it can't fall below the axis.
  for (std::size_t i = 0; i < result.eggForecast.size(); ++i) {
    line.points.push_back({double(i), result.eggForecast[i].expected});
    maxY = std::max(maxY, result.eggForecast[i].expected);
  }
  charts::LineChartData data;
  data.series = {std::move(line)};
  data.minX = 0;
  // 14 values have the indices 0 to 13, so the axis ends at 13. The size is turned into a double
  // before 1 is taken off: an empty forecast gives -1, raised to 0, where the unsigned size would
  // wrap round to a huge number.
  data.maxX = std::max<double>(0, double(result.eggForecast.size()) - 1);
  data.minY = 0;
  // A flat line at zero still gets a range to sit in.
  data.maxY = maxY > 0 ? maxY * 1.1 : 1;
  // Needs the final maxY, so it has to follow the line that sets it.
  data.grid = analytics::analyticsChartGrid(context, *data.maxY);
  data.border = {};
  // The data is captured by value because painting happens after this function has returned and
  // its locals are gone.
  return Canvas({.paint = [data](cairo_t* cr, Size size) { charts::paintLineChart(cr, data, size.width, size.height); },
                 .height = 200,
                 .semantics = {.label = "14-day egg forecast chart"}});
}

class OfflineForecastPageState final : public AiLocalReadState<OfflineForecastPage, OfflineForecastResult> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = widgets::asyncValueView(
        value(ref), {.loadingMessage = "Building forecast…", .onRetry = [this] { retry(); }},
        [&](const OfflineForecastResult& result) {
          const auto& t = theme::themeOf(context);
          std::vector<Node> children{
              make<widgets::QuorvelCard>(
                  widgets::QuorvelCardProps{.child = Text(forecastSummary(result)), .padding = EdgeInsets::all(16)}),
              make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
                  .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                  {Text("14-day egg forecast", {.style = t.textTheme.titleMedium}),
                                   eggForecastChart(context, result)}),
                  .padding = EdgeInsets::all(16)})};
          return aiPageBody(std::move(children), [this] { return refresh(); });
        });
    return Scaffold({.appBar = AppBar(
                         {.titleText = "Offline forecast", .leading = widgets::appBarBackButton(context, "/ai-tools")}),
                     .body = std::move(body)});
  }

 private:
  // The forecast is read for the widget's farm; retry and refresh in build act on this read
  // through the base state.
  platform::FutureProvider<OfflineForecastResult> reading() const override { return forecastProvider(widget().farmId); }
};

}  // namespace

std::unique_ptr<StateBase> OfflineForecastPage::createState() const {
  return std::make_unique<OfflineForecastPageState>();
}

}  // namespace hub::ai
