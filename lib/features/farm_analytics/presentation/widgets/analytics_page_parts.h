#pragma once
// Pieces the on-device and server analytics pages share beyond the analytics
// kit: a tile grid whose columns follow the width, the checks card, and the
// charts of one value per calendar day or of dated forecast lines.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "features/farm_analytics/data/server_analytics.h"
#include "features/farm_analytics/presentation/providers/farm_analytics_providers.h"
#include "platform/charts/line_chart.h"
#include "platform/intl/date_time.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/async_value_view.h"

namespace hub::theme {
struct ThemeDescription;
}

namespace hub::farm_analytics {

// The frame of every analytics page: the title bar (back to the farm, then
// `actions`, the period control first, so it serves in every state) over the
// loading view during every load (a reload included), the error view with its
// retry, or `data` of the value.
engine::Node analyticsFrame(engine::BuildContext& context, std::string title, std::int64_t farmId,
                            std::vector<engine::Node> actions, engine::Node body);
template <typename T, typename Data>
engine::Node analyticsPage(engine::BuildContext& context, std::string title, std::int64_t farmId,
                           std::vector<engine::Node> actions, const platform::AsyncValue<T>& value,
                           const widgets::AsyncViewOptions& options, Data&& data) {
  engine::Node body = value.isLoading() ? widgets::asyncLoadingView(options)
                                        : widgets::asyncValueView(value, options, std::forward<Data>(data));
  return analyticsFrame(context, std::move(title), farmId, std::move(actions), std::move(body));
}

// The content column under the pull-down refresh, which reloads `provider`.
template <typename P>
engine::Node analyticsBody(platform::ProviderContainer* container, P provider, std::vector<engine::Node> column) {
  return engine::make<analytics::AnalyticsPageBody>(
      [container, provider] { return reloadAnalytics(container, provider); },
      engine::Column({.crossAxis = engine::CrossAxisAlignment::Stretch, .spacing = 12}, std::move(column)));
}

// The back end's figures as the kit's cards, each with its icon and colour.
struct CardLook {
  const char* icon;
  engine::Color colour;
};
std::vector<engine::Node> figureCards(const std::vector<FigureCard>& figures, const std::vector<CardLook>& looks);

// Rows of `columns(width)` equally wide tiles, 12 apart.
engine::Node tileGrid(std::function<int(double)> columns, std::vector<engine::Node> tiles);

struct CheckLine {
  std::string icon;
  engine::Color colour;
  std::string text;
};
// "Checks", its rows (or `instead`, a sentence in body text) and the footer.
engine::Node checksCard(const theme::ThemeDescription& t, const std::vector<CheckLine>& rows,
                        std::optional<std::string> instead, const std::string& footer);

// A section's title alone, in the kit's heading style.
engine::Node sectionTitle(const theme::ThemeDescription& t, const std::string& title);

// A flat card with a heading and a subtitle above `chart`.
engine::Node chartSection(const theme::ThemeDescription& t, const std::string& title, const std::string& subtitle,
                          engine::Node chart);

struct DayLineChart {
  std::string label;  // accessible name
  std::vector<platform::DateTime> days;
  std::vector<double> values;
  engine::Color colour;
  double maxY = 1;
  // Left labels and grid lines; none: the automatic interval.
  std::optional<double> interval;
  std::string unit;  // tooltip: "12 eggs", "3.5 kg"
  int decimals = 0;
};
// One point per day at x = 0, 1, …, the area below lightly filled, a label
// under every day below 15 points and every 7th from there; no border.
engine::Node dayLineChart(const theme::ThemeDescription& t, DayLineChart chart);

struct DatedLine {
  engine::Color colour;
  double width = 2;
};
// `series.lines[i]` drawn in `styles[i]` in that order, over the analytics
// grid, border and axis titles up to series.maxY; `empty` when no point.
engine::Node datedLineChart(const theme::ThemeDescription& t, const std::string& label, const DatedSeries& series,
                            const std::vector<DatedLine>& styles, const std::string& empty);

}  // namespace hub::farm_analytics
