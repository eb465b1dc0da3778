/*
 * Shows the combined figures of the user's farms and leads on to a single farm. build watches
 * farmOverviewProvider and passes a loaded FarmOverviewView to content, which lays out the
 * switcher, the figures and one tile per farm. Tiles and switcher both navigate through openFarm.
 * Retry invalidates the provider directly, while the refresh of the page body goes through
 * refreshFarmOverview, which can be waited for; both lead to a new state in the watched provider.
 */
#include "features/farms/presentation/pages/multi_farm_overview_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farms/data/farm_overview_view.h"
#include "features/farms/presentation/providers/farm_overview_provider.h"
#include "features/farms/presentation/widgets/farm_navigation.h"
#include "platform/routing/ui/router_view.h"
#include "platform/state/ui/consumer.h"
#include "shared/analytics/analytics_cards.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::farms {
namespace {

using namespace engine;

class MultiFarmOverviewPageState final : public platform::ConsumerState<MultiFarmOverviewPage> {
  // Tap handlers cannot wait for a coroutine, so the navigation is detached. The tiles and the
  // switcher share this method and so open the same location for the same id.
  void openFarm(std::int64_t id) { detach(platform::Router::of(context()).pushAny(farm_detail::farmLocation(id))); }

  Node tile(BuildContext& context, const FarmOverviewTileView& farm) {
    const auto& theme = theme::themeOf(context);
    // A farm without an id has no page to open: the callback stays empty and the tile is disabled,
    // though its title and subtitle still show. The id is captured by value because the handler
    // runs later, when the farm reference may no longer be valid.
    Callback onTap;
    if (farm.farmId) onTap = [this, id = *farm.farmId] { openFarm(id); };
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = ListTile({.title = Text(farm.title),
                                                                                   .subtitle = Text(farm.subtitle),
                                                                                   .trailing = Icon("chevron_right"),
                                                                                   .onTap = std::move(onTap),
                                                                                   .enabled = farm.farmId.has_value()}),
                                                                .padding = EdgeInsets::all(0),
                                                                .color = theme.colorScheme.surfaceContainerLow,
                                                                .elevation = 0});
  }

  Node content(BuildContext& context, const FarmOverviewView& view) {
    const auto& theme = theme::themeOf(context);
    std::vector<Node> column;
    // With a single farm there is nothing to switch between, so the strip and its gap are left
    // out. The strip reads view.farms, while the list further down reads view.tiles.
    if (view.farms.size() >= 2) {
      column.push_back(make<FarmSwitcherStrip>(view.farms, std::nullopt, [this](std::int64_t id) { openFarm(id); }));
      // This box adds to the column's own spacing: 12 before it, 12 for the box and 12 after it
      // leave 36 between strip and heading.
      column.push_back(SizedBox(std::nullopt, 12));
    }
    column.push_back(Text(view.heading, {.style = theme.textTheme.titleLarge}));
    column.push_back(make<analytics::AnalyticsIntroBanner>(
        "Combined view of logging, tasks, and health across every property on your account. Tap a farm below to "
        "open its dashboard."));
    using analytics::AnalyticsKpiCard;
    using analytics::AnalyticsKpiCardProps;
    // The figures are shown as the view delivers them; no sum or average is worked out on this
    // page, so a change to how they are computed belongs with the view.
    column.push_back(make<analytics::AnalyticsKpiWrap>(std::vector<Node>{
        make<AnalyticsKpiCard>(
            AnalyticsKpiCardProps{.icon = "egg", .label = "Eggs (7 days)", .value = view.eggs, .color = 0xFFF9A825}),
        make<AnalyticsKpiCard>(AnalyticsKpiCardProps{
            .icon = "task_alt", .label = "Pending tasks", .value = view.pendingTasks, .color = 0xFF1E88E5}),
        make<AnalyticsKpiCard>(AnalyticsKpiCardProps{
            .icon = "event_busy", .label = "Missed logs (7d)", .value = view.missedLogs, .color = 0xFFC62828}),
        make<AnalyticsKpiCard>(AnalyticsKpiCardProps{.icon = "favorite",
                                                     .label = "Avg health",
                                                     .value = view.avgHealth,
                                                     .color = 0xFF2E7D32,
                                                     .caption = "Across all farms"})}));
    column.push_back(
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Your farms", .icon = "agriculture"}));
    // The order of the tiles is the view's order. The extra box makes the gap between two tiles 12
    // + 10 + 12 = 34, and one also follows the last tile.
    for (const auto& farm : view.tiles) {
      column.push_back(tile(context, farm));
      column.push_back(SizedBox(std::nullopt, 10));
    }
    // The callback returns the task instead of detaching it, so the page body has something to
    // wait on until the reload ends.
    return make<analytics::AnalyticsPageBody>(
        [this] { return refreshFarmOverview(&ref().container()); },
        Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(column)));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // The button's handler outlives this call, so it captures a copy of the pointer. The context
    // itself must still exist when the button is pressed.
    BuildContext* ctx = &context;
    // The watch rebuilds the page when the provider's state changes. The error text is the
    // description of the exception itself, so the wording depends on what the fetch threw.
    Node body = widgets::asyncValueView(ref.watch(farmOverviewProvider),
                                        {.loadingMessage = "Loading multi-farm overview\u2026",
                                         .onRetry = [this] { this->ref().invalidate(farmOverviewProvider); },
                                         .errorText = [](std::exception_ptr e) { return describeException(e); },
                                         .errorIcon = "error_outline"},
                                        [&](const FarmOverviewView& view) { return content(context, view); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Multi-farm overview",
              .leading = widgets::appBarBackButton(context, "/farms"),
              .actions = {IconButton({.onPressed = [ctx] { detach(platform::Router::of(*ctx).pushAny("/farms")); },
                                      .icon = "list",
                                      .tooltip = "All farms"})},
              .elevation = 0}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> MultiFarmOverviewPage::createState() const {
  return std::make_unique<MultiFarmOverviewPageState>();
}

}  // namespace hub::farms
