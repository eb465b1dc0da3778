/*
 * Shows a farm's analytics as one scrolling column: links to further screens, a health card, the
 * egg chart and four counters. All figures come from one farmAnalyticsProvider value that joins
 * the dashboard summary and the egg bars, so the tab has both or neither. build() chooses between
 * error, loading and content, then hands the parts to helpers that keep no state. Links under the
 * farm are built by farmPath; the AI tools link carries the farm id as a query parameter instead.
 */
#include "features/farm_detail/presentation/widgets/farm_analytics_tab.h"

#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/data/daily_egg_bars.h"
#include "features/farm_detail/data/farm_analytics_summary.h"
#include "features/farm_detail/data/farmer_dashboard_values.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/providers/farm_detail_providers.h"
#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

class FarmAnalyticsTabState final : public platform::ConsumerState<FarmAnalyticsTab> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto analytics = ref.watch(farmAnalyticsProvider(widget().farmId));
    // An error counts only while no reload is running. During a reload the next test decides: with
    // no value the loading view appears, and with an earlier value the old content stays up until
    // the new answer is in.
    if (analytics.hasError() && !analytics.isLoading())
      return make<widgets::ErrorDisplayWidget>(
          widgets::ErrorDisplayWidgetProps{.message = "Failed to load analytics", .icon = "error_outline"});
    if (!analytics.hasValue())
      return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading analytics..."});
    const auto& t = theme::themeOf(context);
    // The dashboard is a plain member here, not an optional, so an empty answer still gives a full
    // tab built from default values.
    const FarmDashboard& d = analytics.value()->dashboard;
    std::vector<Node> column = {
        Text("Summaries & insights", {.style = t.textTheme.titleLarge.merged({.fontWeight = 700})}),
        SizedBox(std::nullopt, 16)};
    // links() returns its vector by value, and the loop keeps that temporary alive, so its nodes
    // can be moved out one by one.
    for (auto& node : links(context, d)) column.push_back(std::move(node));
    // hasFarmHealth decides whether the card appears at all, separately from the score: with the
    // flag set and no score, the card shows 0%.
    if (d.hasFarmHealth) column.push_back(healthCard(context, d));
    column.push_back(SizedBox(std::nullopt, 20));
    column.push_back(Text("Eggs (last 7 days)", {.style = t.textTheme.titleSmall.merged({.fontWeight = 600})}));
    column.push_back(SizedBox(std::nullopt, 8));
    column.push_back(eggChart(context, analytics.value()->bars));
    column.push_back(SizedBox(std::nullopt, 24));
    column.push_back(counters(context, d));
    return ScrollView(
        Padding(EdgeInsets::all(16),
                Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(column))));
  }

 private:
  std::string farmPath(const char* leaf) const { return farmLocation(widget().farmId) + leaf; }

  // The callback copies `location` and uses this->context(), because the parameter named `context`
  // hides the method and is a reference meant for this build only. Capturing the parameter would
  // tie a later tap to it.
  Node link(BuildContext& context, Node leading, const char* title, std::string subtitle, std::string location) {
    const auto& t = theme::themeOf(context);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = ListTile(
            {.leading = std::move(leading),
             .title = Text(title, {.style = t.textTheme.titleMedium}),
             .subtitle = Text(std::move(subtitle), {.style = t.textTheme.bodySmall}),
             .trailing = Icon("chevron_right", {.color = t.colorScheme.onSurfaceVariant}),
             .onTap = [this, location] { detach(platform::Router::of(this->context()).pushAny(location)); }})});
  }

  // Returns the links in screen order, each followed by its own gap. The egg and feed links bring
  // their gap with them, so leaving one out does not leave a double space.
  std::vector<Node> links(BuildContext& context, const FarmDashboard& d) {
    const auto& t = theme::themeOf(context);
    auto icon = [&](const char* name) { return Icon(name, {.color = t.colorScheme.primary}); };
    auto gap = [](double h) { return SizedBox(std::nullopt, h); };
    std::vector<Node> out = {
        link(context, make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{"psychology", 0xFF8E24AA, 22, 10}),
             "AI Tools (offline)", "Insights, ask, forecast, voice logging, and copilot from cached data",
             "/ai-tools?farmId=" + std::to_string(widget().farmId)),
        gap(8),
        link(context, icon("show_chart"), "Daily records insights",
             "Trends, feed, mortality, and decision prompts from your daily logs",
             farmPath("/analytics/daily-records")),
        gap(10)};
    // The subtitle is a summary of the figures themselves, so without them there is nothing to say
    // and the link is left out.
    if (d.eggProduction) {
      out.push_back(link(context, icon("egg"), "Egg production", eggSummaryLine(*d.eggProduction),
                         farmPath("/egg-production/analytics")));
      out.push_back(gap(10));
    }
    if (d.feedEfficiency) {
      out.push_back(link(context, icon("restaurant"), "Feed efficiency", feedSummaryLine(*d.feedEfficiency),
                         farmPath("/feed-records/analytics")));
      out.push_back(gap(10));
    }
    out.push_back(Text("More record analytics", {.style = t.textTheme.titleSmall.merged({.fontWeight = 600})}));
    out.push_back(gap(8));
    out.push_back(Text("Full-window stats with exact pagination\u2014same methodology as egg & feed screens.",
                       {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}));
    out.push_back(gap(10));
    out.push_back(link(context, icon("egg_alt"), "Incubator batches", "Batches started, eggs set, hatch summary",
                       farmPath("/incubator-batches/analytics")));
    out.push_back(gap(8));
    out.push_back(link(context, icon("pets"), "Bird batches", "Starts in range, headcount snapshot",
                       farmPath("/bird-batches/analytics")));
    out.push_back(gap(8));
    out.push_back(link(context, icon("medical_services"), "Health & treatments",
                       "Treatments by type in the selected window", farmPath("/health-treatments/analytics")));
    out.push_back(gap(8));
    out.push_back(link(context, icon("favorite_border"), "Breeding", "Eggs collected, fertility in window",
                       farmPath("/breeding-records/analytics")));
    out.push_back(gap(16));
    return out;
  }

  // The text and the bar come from the same score, but only the bar is clamped: 64 gives "64%" and
  // 0.64, while 110 would print "110%" over a full bar. The bar keeps the theme's primary colour
  // whatever the score.
  Node healthCard(BuildContext& context, const FarmDashboard& d) {
    const auto& t = theme::themeOf(context);
    const double score = d.overallScore.value_or(0);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column(
            {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
            {Row({.spacing = 8}, {Icon("shield"), Expanded(Text("Farm health", {.style = t.textTheme.titleMedium})),
                                  Text(platform::formatFixed(score, 0) + "%",
                                       {.style = t.textTheme.titleMedium.merged({.fontWeight = 700})})}),
             Progress({.kind = ProgressKind::Linear,
                       .value = std::clamp(score / 100, 0.0, 1.0),
                       .strokeWidth = 6,
                       .color = t.colorScheme.primary,
                       .trackColor = t.colorScheme.surfaceContainerHighest})}),
        .padding = EdgeInsets::all(16)});
  }

  // Draws one column per entry: the egg count, the bar and the weekday. The bar heights arrive
  // ready in DailyEggBar, so no scaling happens here, and aligning everything to the end makes the
  // bars grow upwards from a common base.
  Node eggChart(BuildContext& context, const std::vector<DailyEggBar>& dayBars) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> bars;
    // Numbers the bars by position for their keys: "egg-bar-0" is the first entry of dayBars,
    // whatever day it stands for.
    int index = 0;
    for (const DailyEggBar& bar : dayBars) {
      bars.push_back(Expanded(Padding(
          EdgeInsets::symmetric(4, 0),
          Column({.mainAxis = MainAxisAlignment::End, .crossAxis = CrossAxisAlignment::Stretch, .spacing = 4},
                 {Text(std::to_string(bar.eggs), {.style = t.textTheme.labelSmall, .align = TextAlign::Center}),
                  Box({.height = bar.height, .color = t.colorScheme.primaryContainer, .radius = BorderRadius::all(6)})
                      .withKey("egg-bar-" + std::to_string(index++)),
                  Text(platform::formatDate(bar.day, "E"),
                       {.style = t.textTheme.labelSmall, .align = TextAlign::Center})}))));
    }
    // The height is fixed at 140 and has to hold the tallest bar, both labels and the two gaps of
    // 4, so larger bar heights in the data need a larger box here. An empty list leaves the space
    // blank.
    return SizedBox(std::nullopt, 140, Row({.crossAxis = CrossAxisAlignment::End}, std::move(bars)));
  }

  // Only shows its figure: it sets no onTap, unlike the dashboard page's statTile.
  Node statCard(BuildContext& context, const char* label, std::string value, const char* icon, Color colour) {
    const auto& t = theme::themeOf(context);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.size = MainAxisSize::Min, .spacing = 8},
                        {Icon(icon, {.size = 32, .color = colour}),
                         Text(std::move(value), {.style = t.textTheme.headlineSmall.merged({.fontWeight = 700})}),
                         Text(label, {.style = t.textTheme.bodySmall})}),
        .padding = EdgeInsets::all(16)});
  }

  // Lays the four cards out as two rows of two. The first row takes its colours from the theme,
  // the second uses fixed ones.
  Node counters(BuildContext& context, const FarmDashboard& d) {
    const auto& s = theme::themeOf(context).colorScheme;
    // Takes both cards by value and moves them on, so each node ends up in exactly one row.
    auto row = [](Node a, Node b) {
      return Row({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
                 {Expanded(std::move(a)), Expanded(std::move(b))});
    };
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
        {row(statCard(context, "Pending tasks", d.pendingTasks, "task_alt", s.primary),
             statCard(context, "Missed logs", d.missedLogs, "warning", s.error)),
         row(statCard(context, "Current streak", d.currentStreakText + " days", "local_fire_department", 0xFFE65100),
             statCard(context, "Active batches", d.activeBatches, "pets", 0xFF00897B))});
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmAnalyticsTab::createState() const { return std::make_unique<FarmAnalyticsTabState>(); }

}  // namespace hub::farm_detail
