/*
 * Loads the analytics on opening, on retry and on pull-to-refresh, and lays them out as chips,
 * stage rows, two charts and a source list. load() moves analytics_ from loading to data or error,
 * and build() chooses the view from it, with figures() drawing the data. The pipeline stages come
 * from a provider of their own and give only order and labels, so the figures need not wait for
 * them. The CSV export runs apart from this and leaves analytics_ alone.
 */
#include "features/crm/presentation/pages/crm_analytics_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/network/format_api_error.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/export_saved_notice.h"
#include "core/utils/file_save_utils.h"
#include "features/crm/data/crm_service.h"
#include "features/crm/data/crm_stages.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_chart.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::crm {
namespace {

using namespace engine;
namespace charts = platform::charts;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Whole values print without decimals, others with one: 3 gives "3" and 2.5 gives "2.5". The
// buffer size bounds the output, so a huge value is cut short rather than written past the end.
std::string axisText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
  return text;
}

// The stage-keyed entries in pipeline order, then the keys the pipeline
// does not know; the decoded map itself keeps no order of its own.
Entries stageEntries(const Entries& map, const std::vector<CrmStage>& stages) {
  Entries out;
  const auto keys = CrmStages::stageKeys(stages);
  // The keys drive the outer loop so that the pipeline's order wins: keys new, won and entries
  // won, other, new give new, won, other. A stage without an entry adds nothing.
  for (const auto& key : keys)
    for (const auto& entry : map)
      if (entry.first == key) {
        out.push_back(entry);
        break;
      }
  // Unknown keys keep their order in the map and come last, so a figure for a stage that is not in
  // the pipeline is still shown.
  for (const auto& entry : map)
    if (std::find(keys.begin(), keys.end(), entry.first) == keys.end()) out.push_back(entry);
  return out;
}

Node denseRow(std::string left, std::string right) {
  return ListTile({.title = Text(std::move(left)), .trailing = Text(std::move(right)), .dense = true});
}

Node card(std::vector<Node> rows) {
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows))});
}

Node header(std::string title, std::string icon = {}) {
  return make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = std::move(title), .icon = std::move(icon)});
}

Node emptyChart(const char* text, double height) { return SizedBox(std::nullopt, height, Center(Text(text))); }

// What a chart's animation keys on: its points, so that new figures run it again.
std::string chartKey(const std::vector<CrmAnalytics::FunnelStep>& funnel) {
  // New with 3 and Won with 1 give "New=3;Won=1;". The label is part of the key, so a changed
  // label counts as new data too.
  std::string key;
  for (const auto& step : funnel) key += step.label + "=" + axisText(step.count) + ";";
  return key;
}
std::string chartKey(const std::vector<CrmAnalytics::Month>& trend) {
  std::string key;
  // Both lines go into the key: Jan with 4 created and 1 won gives "Jan=4/1;", so a change in
  // either one alters it.
  for (const auto& month : trend) key += month.label + "=" + axisText(month.created) + "/" + axisText(month.won) + ";";
  return key;
}

Node funnelChart(const theme::ThemeDescription& t, const std::vector<CrmAnalytics::FunnelStep>& funnel) {
  if (funnel.empty()) return emptyChart("No funnel data", 220);
  charts::BarChartData data;
  std::vector<std::string> labels;
  // Starting at 0 keeps the axis top at 1 or more even when every count is 0; otherwise the axis
  // would have no height.
  double most = 0;
  for (std::size_t i = 0; i < funnel.size(); ++i) {
    const double count = funnel[i].count;
    most = std::max(most, count);
    labels.push_back(funnel[i].label);
    // The bar's x is its index in the funnel, which the bottom labels use to find the name again.
    data.groups.push_back(
        {.x = double(i), .rods = {{.value = count, .colour = t.colorScheme.primary.argb, .width = 16}}});
  }
  data.minY = 0;
  // One above the tallest bar leaves room over it: counts 3, 8 and 5 give an axis from 0 to 9.
  data.maxY = most + 1;
  const std::uint32_t muted = t.colorScheme.onSurfaceVariant.argb;
  data.left.show = true;
  data.left.reservedSize = 22;
  // Leads come whole: a tick between two counts would label half a lead.
  data.left.interval = std::max(1.0, std::ceil(charts::automaticInterval(0, most + 1)));
  // The colour is captured by value because the chart keeps this function after the theme
  // reference here is gone.
  data.left.label = [muted](double v) -> std::optional<charts::TickLabel> {
    return charts::TickLabel{axisText(v), muted, 10};
  };
  data.bottom.show = true;
  data.bottom.reservedSize = 20;
  // The labels are copied in for the same reason. Positions between bars, such as 1.5, or outside
  // them, such as 4 with four bars, get no label; the range check must stay ahead of the indexing.
  data.bottom.label = [muted, labels](double x) -> std::optional<charts::TickLabel> {
    if (x != std::floor(x) || x < 0 || x >= double(labels.size())) return std::nullopt;
    return charts::TickLabel{labels[std::size_t(x)], muted, 10, 400, 4};
  };
  data.grid.horizontal = data.grid.vertical = false;
  return make<analytics::AnalyticsChart>(
      analytics::AnalyticsChartProps{.data = std::move(data), .label = "Pipeline funnel", .dataKey = chartKey(funnel)});
}

Node monthlyChart(const theme::ThemeDescription& t, const std::vector<CrmAnalytics::Month>& trend) {
  // The same height as the drawn chart below, so the card does not change size when figures
  // arrive.
  if (trend.empty()) return emptyChart("No trend data", 200);
  charts::LineSeries created{.colour = t.colorScheme.primary.argb, .width = 2};
  charts::LineSeries won{.colour = t.colorScheme.tertiary.argb, .width = 2};
  std::vector<std::string> months;
  // Both series and the labels share the month's index as x, so a month's created and won points
  // stand above each other and over its name.
  for (std::size_t i = 0; i < trend.size(); ++i) {
    created.points.push_back({double(i), trend[i].created});
    won.points.push_back({double(i), trend[i].won});
    months.push_back(trend[i].label);
  }
  charts::LineChartData data;
  data.series = {std::move(created), std::move(won)};
  const std::uint32_t muted = t.colorScheme.onSurfaceVariant.argb;
  data.left.show = true;
  data.left.reservedSize = 22;
  data.left.label = [muted](double v) -> std::optional<charts::TickLabel> {
    return charts::TickLabel{axisText(v), muted, 10};
  };
  data.bottom.show = true;
  data.bottom.reservedSize = 20;
  // One tick for each month, since the months sit at whole x values.
  data.bottom.interval = 1;
  data.bottom.label = [muted, months](double x) -> std::optional<charts::TickLabel> {
    if (x != std::floor(x) || x < 0 || x >= double(months.size())) return std::nullopt;
    return charts::TickLabel{months[std::size_t(x)], muted, 10};
  };
  data.grid.colour = t.colorScheme.outlineVariant.argb;
  return make<analytics::AnalyticsChart>(analytics::AnalyticsChartProps{
      .data = std::move(data), .label = "Monthly trend", .dataKey = chartKey(trend), .height = 200});
}

class CrmAnalyticsPageState final : public platform::ConsumerState<CrmAnalyticsPage> {
 public:
  // initState cannot wait, so the load is detached; load() catches its own failures and puts them
  // in analytics_.
  void initState() override { detach(load()); }

 private:
  Task<void> load() {
    // Going back to loading drops the earlier answer, so a retry clears the error and a refresh
    // does not leave old figures beside a failure.
    setState([&] { analytics_ = platform::AsyncValue<CrmAnalytics>::loading(); });
    auto service = ref().read(crmServiceProvider);
    try {
      auto loading = service->readAnalytics();
      CrmAnalytics answer = co_await loading;
      setState([&] { analytics_ = platform::AsyncValue<CrmAnalytics>::data(std::move(answer)); });
    } catch (...) {
      // Taken while the handler is still running, because current_exception() gives nothing once
      // it has ended.
      auto error = std::current_exception();
      setState([&] { analytics_ = platform::AsyncValue<CrmAnalytics>::error(error); });
    }
  }

  Task<void> exportCsv() {
    auto service = ref().read(crmServiceProvider);
    // Fetching and saving share one try: the file is written only after the whole answer has
    // arrived, and a failure of either step ends in the same message.
    try {
      auto exporting = service->exportAnalyticsCsv();
      auto bytes = co_await exporting;
      auto saving = saveBytesToFile(std::move(bytes), "crm-analytics.csv");
      const std::string path = co_await saving;
      notifyExportSaved(context(), "crm-analytics.csv", path);
    } catch (...) {
      showFloatingMessage(context(), {.text = "Export failed: " + formatApiError(std::current_exception())});
    }
  }

  Node figures(const theme::ThemeDescription& t, const CrmAnalytics& a, const std::vector<CrmStage>& stages) {
    auto chip = [](const char* label, std::string value, const char* icon, double width = 168) {
      return make<widgets::CommerceStatChip>(
          widgets::CommerceStatChipProps{.label = label, .value = std::move(value), .icon = icon, .width = width});
    };
    // The figures are already text, so only the unit is added: a win rate of "42" shows as "42%"
    // and nothing is rounded here.
    std::vector<Node> items{make<widgets::CommerceStatsRow>(
        std::vector<Node>{chip("Win rate", a.winRatePct + "%", "percent"), chip("Won", a.wonCount, "emoji_events"),
                          chip("Lost", a.lostCount, "close"), chip("Open", a.openCount, "filter_list"),
                          chip("Stale", a.staleCount, "schedule"),
                          // Kwacha run to ten figures: the value chip is wider so that they show whole.
                          chip("Pipeline value", a.totalPipelineValue + " MWK", "payments", 240)})};

    // Without any values the whole section, header included, is left out; time in stage below
    // keeps its header and says that there is no data yet.
    if (const auto values = stageEntries(a.valueByStage, stages); !values.empty()) {
      std::vector<Node> rows;
      for (const auto& [key, value] : values) rows.push_back(denseRow(CrmStages::label(key, stages), value + " MWK"));
      items.push_back(header("Pipeline value by stage", "payments"));
      items.push_back(card(std::move(rows)));
    }

    std::vector<Node> hours;
    for (const auto& [key, value] : stageEntries(a.hoursInStage, stages))
      hours.push_back(denseRow(CrmStages::label(key, stages), value));
    if (hours.empty()) hours.push_back(Padding(EdgeInsets::all(16), Text("No stage timing data yet")));
    items.push_back(header("Avg time in stage", "schedule"));
    items.push_back(card(std::move(hours)));

    items.push_back(header("Pipeline funnel", "filter_list"));
    items.push_back(card({Padding(EdgeInsets::all(12), funnelChart(t, a.funnel))}));
    items.push_back(header("Monthly trend", "trending_up"));
    items.push_back(card({Padding(EdgeInsets::all(12), monthlyChart(t, a.monthlyTrend))}));

    std::vector<Node> sources;
    // Sources have no place in the pipeline, so they keep the order in which the analytics hold
    // them and show their key as the label.
    for (const auto& [source, count] : a.bySource) sources.push_back(denseRow(source, count));
    items.push_back(header("By source", "hub"));
    items.push_back(card(std::move(sources)));

    // Returns load()'s task instead of detaching it as the retry does, so the refresh gesture can
    // wait for its end.
    return Refresh(
        {.onRefresh = [this] { return load(); }},
        ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                         std::move(items))},
                 EdgeInsets::all(16)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& t = theme::themeOf(context);
    const auto& stagesValue = ref.watch(crmPipelineStagesProvider);
    // While the stages are loading or have failed the list is empty, and CrmStages then orders and
    // labels by its built-in stages. Watching the provider rebuilds the page with the farmer's own
    // once they arrive.
    const std::vector<CrmStage> stages = stagesValue.hasValue() ? *stagesValue.value() : std::vector<CrmStage>{};
    // The view builder captures locals by reference and is good only during this build, while the
    // retry outlives it and so captures just the page state. The error text is fixed and does not
    // show the cause.
    Node body = widgets::asyncValueView(analytics_,
                                        {.loadingMessage = "Loading analytics…",
                                         .onRetry = [this] { detach(load()); },
                                         .errorText = [](std::exception_ptr) { return std::string("Failed to load"); },
                                         .errorIcon = "error_outline"},
                                        [&](const CrmAnalytics& a) { return figures(t, a, stages); });
    return Scaffold(
        {.appBar =
             AppBar({.titleText = "CRM analytics",
                     .leading = widgets::appBarBackButton(context, "/crm"),
                     .actions = {IconButton(
                         {.action = [this] { return exportCsv(); }, .icon = "download", .tooltip = "Export CSV"})}}),
         .body = std::move(body)});
  }

  // Starts as loading, so a build without an answer has a state to show.
  platform::AsyncValue<CrmAnalytics> analytics_ = platform::AsyncValue<CrmAnalytics>::loading();
};

}  // namespace

std::unique_ptr<StateBase> CrmAnalyticsPage::createState() const { return std::make_unique<CrmAnalyticsPageState>(); }

}  // namespace hub::crm
