/*
 * Turns the platform's analytics into a page of metric tiles grouped by module. The page state
 * watches adminAnalyticsProvider and hands the result to adminAnalyticsView, which calls
 * monitorBody with a loaded AnalyticsModel. monitorBody walks monitorModules(), resolves the tiles
 * of a module against the model with monitorMetric and turns the results into cards with
 * metricTile. The state keeps no data of its own: the refresh button and the retry both invalidate
 * the provider, and the watch then brings the new value back through build.
 */
#include "features/admin/presentation/pages/admin_monitor_page.h"

#include "core/theme/app_theme_scope.h"
#include "core/theme/quorvel_layout.h"
#include "engine/ui/ui.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/widgets/admin_analytics_view.h"
#include "features/admin/presentation/widgets/admin_figures.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::admin {
namespace {

using namespace engine;

// A fixed red instead of a theme colour, used for both the number and the attention line, so the
// two match in an alerting tile.
constexpr Color kAlert{0xFFC62828};

// The alert flag decides two things here: the colour of the value and whether a third line is
// added. Without an alert the card has two lines, the value in the theme's primary colour and its
// label.
Node metricTile(BuildContext& context, const Metric& metric) {
  const auto& th = theme::themeOf(context);
  TextStyle value = th.textTheme.headlineSmall;
  value.fontWeight = 700;
  value.color = metric.alert ? kAlert : th.colorScheme.primary;
  TextStyle label = th.textTheme.bodyMedium;
  std::vector<Node> lines{
      Text(metric.displayValue(), {.style = value, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
      Text(metric.label, {.style = label, .maxLines = 2, .overflow = TextOverflow::Ellipsis})};
  if (metric.alert) {
    TextStyle attention = th.textTheme.labelSmall;
    attention.color = kAlert;
    attention.fontWeight = 600;
    lines.push_back(Text("Needs attention", {.style = attention}));
  }
  // The tap handler runs long after this call has returned, so it holds its own copy of the route
  // and not a reference into metric. The context is captured by reference and has to outlive the
  // card.
  const std::string route = metric.route;
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Column({.mainAxis = MainAxisAlignment::Center, .crossAxis = CrossAxisAlignment::Start, .spacing = 4},
                      std::move(lines)),
      .padding = EdgeInsets::all(12),
      .onTap = [&context, route] { detach(platform::Router::of(context).pushAny(route)); }});
}

Node monitorBody(BuildContext& context, const AnalyticsModel& m) {
  const auto& th = theme::themeOf(context);
  TextStyle muted = th.textTheme.bodyMedium;
  muted.color = th.colorScheme.onSurfaceVariant;
  // The column count follows the width of the whole window, while the content below is held to at
  // most 1200.
  const int columns = monitorColumns(WindowMetrics::sizeOf(context).width);
  std::vector<Node> children{Text("Every module on Quorvel Hub — counts update when you refresh.", {.style = muted})};
  for (const auto& module : monitorModules()) {
    std::vector<Node> tiles;
    for (const auto& tile : module.tiles) tiles.push_back(metricTile(context, monitorMetric(m, tile)));
    children.push_back(make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = module.title}));
    children.push_back(
        Grid({.crossAxisCount = columns, .childAspectRatio = 1.55, .mainAxisSpacing = 12, .crossAxisSpacing = 12},
             std::move(tiles)));
  }
  // Together with the column's spacing of 12 this leaves 24 below the last grid.
  children.push_back(SizedBox(std::nullopt, 12));
  return ScrollView(
      Padding(theme::QuorvelLayout::pageGutters(context),
              Center(Box({.maxWidth = 1200},
                         Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                                std::move(children))))));
}

class AdminMonitorPageState final : public platform::ConsumerState<AdminMonitorPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Goes through the state's own ref() because the handler runs after build has returned; the
    // ref parameter belongs to the running build.
    auto refresh = [this] { this->ref().invalidate(adminAnalyticsProvider); };
    Node body = adminAnalyticsView(ref.watch(adminAnalyticsProvider),
                                   {.loadingMessage = "Loading platform metrics…",
                                    .onRetry = refresh,
                                    .errorText = "Failed to load platform metrics",
                                    .emptyIcon = "monitor_heart",
                                    .emptyTitle = "No data",
                                    .emptyMessage = "Platform metrics could not be loaded."},
                                   [&](const AnalyticsModel& m) { return monitorBody(context, m); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Platform monitor",
              .leading = widgets::appBarBackButton(context, kAdminDashboardLocation),
              .actions = {IconButton({.onPressed = refresh, .icon = "refresh", .tooltip = "Refresh"}),
                          IconButton(
                              {.onPressed =
                                   [this] { platform::Router::of(this->context()).replace(kAdminDashboardLocation); },
                               .icon = "dashboard",
                               .tooltip = "Admin dashboard"})}}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> AdminMonitorPage::createState() const { return std::make_unique<AdminMonitorPageState>(); }

}  // namespace hub::admin
