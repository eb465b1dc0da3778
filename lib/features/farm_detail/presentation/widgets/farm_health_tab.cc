/*
 * Watches the farm's health metrics and draws one of four views from them: an error message, a
 * loading message, an invitation to add a first metric, or a scrolling column of cards. The state
 * object picks the view when it builds, while the free functions turn a metric into a card and a
 * reading into an icon with text. The state keeps no fields of its own, so the view follows from
 * the provider's value and the widget's farm id.
 */
#include "features/farm_detail/presentation/widgets/farm_health_tab.h"

#include <tuple>

#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/data/health_metric_values.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/providers/farm_detail_providers.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

Node metricChip(BuildContext& context, const char* icon, std::string label) {
  const auto& t = theme::themeOf(context);
  return Row({.size = MainAxisSize::Min, .spacing = 4}, {Icon(icon, {.size = 16, .color = t.colorScheme.primary}),
                                                         Text(std::move(label), {.style = t.textTheme.bodySmall})});
}

Node metricCard(BuildContext& context, const HealthMetric& metric) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> heading = {Expanded(Text(metric.dayTitle, {.style = t.textTheme.titleMedium}))};
  // Without a score the heading is the day title alone. The pill's text comes from
  // cropHealthScore, its tint from the separate cropHealthScoreValue.
  if (metric.cropHealthScore) {
    const Color band = healthScoreBandColor(metric.cropHealthScoreValue);
    heading.push_back(
        Box({.padding = EdgeInsets::symmetric(10, 4), .color = band.withOpacity(0.2), .radius = BorderRadius::all(16)},
            Text("Score: " + *metric.cropHealthScore, {.style = t.textTheme.labelMedium})));
  }
  // The first element of a tuple refers to the metric's own field, so this table must not outlive
  // the metric; the loop below uses it up.
  const std::tuple<const std::optional<std::string>&, const char*, const char*, const char*> figures[] = {
      {metric.soilPh, "pH: ", "", "water_drop"},
      {metric.soilMoisture, "Moisture: ", "%", "water"},
      {metric.temperature, "Temp: ", "\u00B0C", "thermostat"},
      {metric.humidity, "Humidity: ", "%", "air"}};
  std::vector<Node> chips;
  // An absent reading leaves no chip. With a pH of "6.5", a humidity of "70" and nothing else, the
  // card shows "pH: 6.5" and "Humidity: 70%".
  for (const auto& [figure, prefix, suffix, icon] : figures)
    if (figure) chips.push_back(metricChip(context, icon, prefix + *figure + suffix));
  return Padding(
      EdgeInsets::ltrb(0, 0, 0, 12),
      make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                          {Row(std::move(heading)), Wrap({.spacing = 16, .runSpacing = 8}, std::move(chips))}),
          .padding = EdgeInsets::all(16)}));
}

class FarmHealthTabState final : public platform::ConsumerState<FarmHealthTab> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto metrics = ref.watch(farmHealthMetricsProvider(widget().farmId));
    // An error counts once no load is running; during a retry the checks below decide instead.
    if (metrics.hasError() && !metrics.isLoading())
      return make<widgets::ErrorDisplayWidget>(
          widgets::ErrorDisplayWidgetProps{.message = "Failed to load health metrics", .icon = "error_outline"});
    // This tests for a missing value, not for loading, so cards already fetched stay visible
    // during a reload.
    if (!metrics.hasValue())
      return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading health metrics..."});
    // A value is certain from here on, which the dereferences below depend on.
    if (metrics.value()->empty()) return emptyState(context);
    std::vector<Node> cards;
    for (const HealthMetric& metric : *metrics.value()) cards.push_back(metricCard(context, metric));
    return ScrollView(
        Padding(EdgeInsets::all(16),
                Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(cards))));
  }

 private:
  Node emptyState(BuildContext& context) {
    const auto& t = theme::themeOf(context);
    return Center(Column(
        {.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min},
        {Icon("favorite_border", {.size = 64, .color = t.colorScheme.onSurfaceVariant}), SizedBox(std::nullopt, 16),
         Text("No health metrics yet", {.style = t.textTheme.titleLarge}), SizedBox(std::nullopt, 8),
         Text("Start tracking your farm health", {.style = t.textTheme.bodyMedium}), SizedBox(std::nullopt, 24),
         ElevatedButton(
             {.onPressed =
                  [this] {
                    // The task is detached because the button's callback does not wait for the
                    // pushed page to finish.
                    detach(platform::Router::of(this->context()).pushAny(farmLocation(widget().farmId, "health/new")));
                  },
              .label = "Add Health Metric",
              .icon = "add"})}));
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmHealthTab::createState() const { return std::make_unique<FarmHealthTabState>(); }

}  // namespace hub::farm_detail
