/*
 * Builds one farm's dashboard screen from farmDashboardProvider. Each build watches the provider
 * for the widget's farm id and turns its value into a loading, error or empty view, or into a
 * scrolling column of cards. The card methods only lay out the FarmDashboard they are handed, so
 * the state object has no data of its own to keep in step. Navigation goes through push, with farm
 * paths put together by routeFor from the leaves in the two tables. Refreshing means invalidating
 * the provider; the pull gesture also waits for the new answer.
 */
#include "features/farm_detail/presentation/pages/farmer_dashboard_page.h"

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/data/farmer_dashboard_values.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farm_detail/presentation/providers/farm_detail_providers.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/nav_tile_card.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_icon_chip.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/responsive_container.h"
#include "shared/widgets/section_header.h"

namespace hub::farm_detail {

using namespace engine;

namespace {

// One tile of the records grid: tapping the tile opens `leaf`, tapping its "Analytics" text opens
// `analytics`. The text members are bare pointers, which works because the table fills them with
// string literals; text built at run time would need an owner.
struct RecordNavEntry {
  const char* label;
  const char* icon;
  Color color;
  // A farm leaf keeps its leading "/", since routeFor joins it to the farm's location with nothing
  // in between. An absolute path is marked by "@" before its "/".
  const char* leaf;       // under "/farms/<id>", or an absolute path
  // recordNavItem tests this for null, so a record type without an analytics screen needs nullptr
  // here, not an empty string.
  const char* analytics;  // likewise; none: no "Analytics" link
};

// Paths starting with "/farms/" + id are given as their leaf ("/tasks").
const RecordNavEntry kRecordNav[] = {
    {"Egg Production", "egg", 0xFFF9A825, "/egg-production/table", "/egg-production/analytics"},
    {"Feed Usage", "restaurant", 0xFF43A047, "/feed-records/table", "/feed-records/analytics"},
    {"Feed lots", "inventory", 0xFF558B2F, "/feed-lots", "/feed-records/analytics"},
    {"Daily Logs", "assignment", 0xFF1E88E5, "/daily-logs", "/analytics/daily-records"},
    {"Incubator", "egg_alt", 0xFFAB47BC, "/incubator-batches", "/incubator-batches/analytics"},
    {"Bird Batches", "pets", 0xFF00897B, "/bird-batches", "/bird-batches/analytics"},
    {"Treatments", "medical_services", 0xFFEF5350, "/health-treatments", "/health-treatments/analytics"},
    {"Breeding", "favorite", 0xFFEC407A, "/breeding-records", "/breeding-records/analytics"},
    {"Bookings", "event", 0xFF5C6BC0, "@/booking", nullptr},
    {"Clients", "people", 0xFF00897B, "@/booking/clients", nullptr},
};

// One tile of the "Insights & Tools" grid. It has a single destination, and recordNavigation hands
// `leaf` to routeFor without a null test, so it must be set in each entry.
struct AnalyticsTileEntry {
  const char* label;
  const char* icon;
  Color color;
  const char* leaf;
};

// The order here is the order on the screen. With two columns, the four entries fill two rows.
const AnalyticsTileEntry kAnalyticsTiles[] = {
    {"Advanced analytics", "analytics", 0xFF8E24AA, "/analytics/advanced"},
    {"Forecasting", "timeline", 0xFF1E88E5, "/analytics/forecast"},
    {"Credit score", "account_balance", 0xFF00897B, "@/credit-score"},
    {"Multi-farm", "dashboard_customize", 0xFF43A047, "@/farms/overview"},
};

// A leaf under the farm, or (after "@") a path of its own.
std::string routeFor(std::int64_t farmId, const char* leaf) {
  // "@/booking" gives "/booking" for whichever farm, while "/tasks" gives the farm's location
  // followed by "/tasks". The first character is read straight away, so `leaf` must not be null.
  if (leaf[0] == '@') return leaf + 1;
  return farmLocation(farmId) + leaf;
}

// The common frame of the health, egg, feed and streak cards. Tiles that react to a tap build
// their QuorvelCard themselves, because this one takes no onTap.
Node card(Node child) {
  return make<widgets::QuorvelCard>(
      widgets::QuorvelCardProps{.child = std::move(child), .padding = EdgeInsets::all(16)});
}

// Shows `value` exactly as given, so callers format it first: the percentages go through
// dashboardPercent, while the egg and batch figures come as text from the dashboard.
Node miniStat(BuildContext& context, const std::string& label, const std::string& value, const char* icon) {
  const auto& t = theme::themeOf(context);
  return Column({.size = MainAxisSize::Min, .spacing = 4},
                {Icon(icon, {.color = t.colorScheme.primary}),
                 Text(value, {.style = t.textTheme.titleMedium.merged({.fontWeight = 700})}),
                 Text(label, {.style = t.textTheme.labelSmall})});
}

// The label is Expanded and takes the width the value leaves over, which puts the value at the end
// of the row. A hint adds a second, fainter line; without one the column holds just the row.
Node detailRow(BuildContext& context, const std::string& label, const std::string& value,
               std::optional<std::string> hint = {}) {
  const auto& t = theme::themeOf(context);
  std::vector<Node> column = {
      Row({.crossAxis = CrossAxisAlignment::Start},
          {Expanded(Text(label, {.style = t.textTheme.bodyMedium})), Text(value, {.style = t.textTheme.titleSmall})})};
  if (hint)
    column.push_back(Text(*hint, {.style = t.textTheme.bodySmall.merged({.color = t.colorScheme.onSurfaceVariant})}));
  return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 2}, std::move(column));
}

Node titleRow(BuildContext& context, const char* icon, Color color, const char* title) {
  const auto& t = theme::themeOf(context);
  return Row({.spacing = 8}, {Icon(icon, {.color = color}), Text(title, {.style = t.textTheme.titleLarge})});
}

// Has no fields. The farm id is read through widget() wherever it is needed instead of being
// copied, so a rebuild with another id watches, reloads and links to that farm.
class FarmerDashboardPageState final : public platform::ConsumerState<FarmerDashboardPage> {
 public:
  // The app bar and the floating button sit outside body(), so adding a record and refreshing stay
  // within reach while the dashboard is loading, failed or empty.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Farm Dashboard",
              .actions = {IconButton({.onPressed = addRecord(), .icon = "add_circle", .tooltip = "Add Record"}),
                          IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = body(context, ref.watch(farmDashboardProvider(widget().farmId))), .padding = EdgeInsets::all(0)}),
         .floatingButton = ExtendedFloatingButton({.onPressed = addRecord(), .label = "Add Record", .icon = "add"})});
  }

 private:
  // Copies the location into the callback, because the callback runs long after the build that
  // made it. The router is looked up at the tap, from the state's context(), and detach lets the
  // navigation run on its own since the callback returns nothing to wait on.
  Callback push(std::string location) {
    return [this, location] { detach(platform::Router::of(context()).pushAny(location)); };
  }
  Callback addRecord() { return push(routeFor(widget().farmId, "/records/new")); }

  // A reload shows the loading view again until its answer is in.
  Node body(BuildContext& context, const platform::AsyncValue<std::optional<FarmDashboard>>& dashboard) {
    // Must come before the other two tests: an AsyncValue can be loading while it still carries an
    // earlier result, and that result would otherwise be shown as if it were the new one.
    if (dashboard.isLoading())
      return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading dashboard\u2026"});
    // The retry only invalidates the provider. The rebuild that follows finds it loading and takes
    // the branch above, so the error view needs no state for a retry under way.
    if (dashboard.hasError())
      return make<widgets::ErrorDisplayWidget>(widgets::ErrorDisplayWidgetProps{
          .message = "Failed to load dashboard", .onRetry = [this] { reload(); }, .icon = "error"});
    // With loading and failure ruled out, value() can be followed. It leads to an optional, which
    // is empty when the server's answer held no dashboard; that is a normal outcome, not an error.
    if (!*dashboard.value())
      return make<widgets::EmptyStateWidget>(
          widgets::EmptyStateWidgetProps{.icon = "insights",
                                         .title = "No data available",
                                         .message = "Farm insights will appear once you add records."});
    // The first star follows value(), the second opens the optional that was tested just above.
    const FarmDashboard& d = **dashboard.value();
    // The vector's order is the order on the screen. The egg and feed cards join only when the
    // answer carries their part, so a farm without them shows the streak straight after the quick
    // stats, with no gap.
    std::vector<Node> blocks = {healthCard(context, d), quickStats(context, d)};
    if (d.eggProduction) blocks.push_back(eggProductionCard(context, *d.eggProduction));
    if (d.feedEfficiency) blocks.push_back(feedEfficiencyCard(context, *d.feedEfficiency));
    blocks.push_back(streakCard(context, d));
    blocks.push_back(quickActions());
    blocks.push_back(recordNavigation(context));
    blocks.push_back(SizedBox(std::nullopt, 80));  // the floating button never covers the last block
    // The pull gesture gets refreshed(), whose task lasts until the new answer is in, whereas the
    // app bar's button calls reload(), which returns at once.
    return Refresh(
        {.onRefresh = [this] { return refreshed(); }},
        ScrollView(make<widgets::ResponsiveContainer>(widgets::ResponsiveContainerProps{
            .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 16},
                            std::move(blocks)),
            .maxWidth = 1200})));
  }

  // Shows the overall score as a pill and a bar, with three smaller figures below. The colour is
  // chosen once from the score and used for the pill's text, its tint and the bar, so the three
  // cannot disagree.
  Node healthCard(BuildContext& context, const FarmDashboard& d) {
    const auto& t = theme::themeOf(context);
    // The score runs from 0 to 100 and a missing one counts as 0, which leaves the bar empty. A
    // score of 72 fills 0.72 of it; 130 would be clamped to a full bar, while the pill would still
    // be given 130.
    const double score = d.overallScore.value_or(0);
    const Color colour = dashboardHealthColor(score);
    Node pill = Box(
        {.padding = EdgeInsets::symmetric(12, 4),
         .color = theme::AppTheme::accentTint(context, colour),
         .radius = BorderRadius::all(20)},
        Text(dashboardPercent(score), {.style = t.textTheme.titleMedium.merged({.fontWeight = 700, .color = colour})}));
    return card(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                       {Row({Expanded(Text("Farm Health", {.style = t.textTheme.titleLarge})), std::move(pill)}),
                        Progress({.kind = ProgressKind::Linear,
                                  .value = std::clamp(score / 100, 0.0, 1.0),
                                  .strokeWidth = 8,
                                  .color = colour,
                                  .trackColor = t.colorScheme.surfaceContainerHighest}),
                        Row({.mainAxis = MainAxisAlignment::SpaceEvenly},
                            {miniStat(context, "Logging", dashboardPercent(d.loggingConsistency), "assignment"),
                             miniStat(context, "Reliability", dashboardPercent(d.reliabilityScore), "verified"),
                             miniStat(context, "Batches", d.activeBatches, "pets")})}));
  }

  // A tappable figure with the same colour on its chip and its number. `value` is text already, so
  // a figure from the dashboard is shown as it came.
  Node statTile(BuildContext& context, const char* label, std::string value, const char* icon, Color colour,
                Callback onTap) {
    const auto& t = theme::themeOf(context);
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.size = MainAxisSize::Min, .spacing = 8},
                        {make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{icon, colour}),
                         Text(std::move(value), {.style = t.textTheme.headlineSmall.merged({.color = colour})}),
                         Text(label, {.style = t.textTheme.labelSmall, .align = TextAlign::Center})}),
        .padding = EdgeInsets::all(16),
        .onTap = std::move(onTap)});
  }

  // Both tiles are Expanded to share the row's width, and Stretch lets the shorter one match the
  // height of the other. Each opens the list behind its figure.
  Node quickStats(BuildContext& context, const FarmDashboard& d) {
    const std::int64_t id = widget().farmId;
    return Row({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12},
               {Expanded(statTile(context, "Pending Tasks", d.pendingTasks, "task_alt", 0xFF1E88E5,
                                  push(routeFor(id, "/tasks")))),
                Expanded(statTile(context, "Missed Logs", d.missedLogs, "warning", kDashboardAmber,
                                  push(routeFor(id, "/daily-logs"))))});
  }

  // Called only when the dashboard has egg figures, so it needs no empty state of its own.
  Node eggProductionCard(BuildContext& context, const DashboardEggProduction& eggs) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> column = {titleRow(context, "egg", kDashboardAmber, "Egg Production"),
                                Row({.mainAxis = MainAxisAlignment::SpaceEvenly},
                                    {miniStat(context, "Collected", eggs.totalCollected, "egg"),
                                     miniStat(context, "Sold", eggs.totalSold, "shopping_cart"),
                                     miniStat(context, "Stored", eggs.totalStored, "inventory")})};
    // The divider is added together with the line it sets apart; without a rolling average the
    // card ends at the three figures, with no stray rule beneath them.
    if (auto line = rollingAverageLine(eggs)) {
      column.push_back(Divider());
      column.push_back(Text(*line, {.style = t.textTheme.bodyMedium}));
    }
    return card(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                       std::move(column)));
  }

  // feedEfficiencyRows decides which rows exist and formats their text; this method just lays them
  // out. The feed used is shown in each case, the other rows only when they are there.
  Node feedEfficiencyCard(BuildContext& context, const DashboardFeedEfficiency& feed) {
    const FeedEfficiencyRows rows = feedEfficiencyRows(feed);
    std::vector<Node> column = {titleRow(context, "restaurant", kDashboardGreen, "Feed Efficiency"),
                                detailRow(context, "Feed used (90d)", rows.feedUsed)};
    if (rows.feedCost) column.push_back(detailRow(context, "Feed cost (90d)", *rows.feedCost));
    if (rows.ratio) column.push_back(detailRow(context, "Feed-to-Egg Ratio", *rows.ratio));
    // The hint belongs to this row, so a set costHint has no effect unless there is also a cost
    // per egg.
    if (rows.costPerEgg)
      column.push_back(detailRow(context, "Cost per Egg", *rows.costPerEgg,
                                 rows.costHint
                                     ? std::optional<std::string>("Set purchase cost on feed lot (or log feed costs)")
                                     : std::nullopt));
    return card(Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
                       std::move(column)));
  }

  // Uses two fields for one figure: currentStreak, the number, decides the look, and
  // currentStreakText is what is printed before "days". A missing number counts as 0 and gives the
  // inactive look.
  Node streakCard(BuildContext& context, const FarmDashboard& d) {
    const auto& t = theme::themeOf(context);
    const double streak = d.currentStreak.value_or(0);
    const bool active = streak > 0;
    const Color colour = active ? kDashboardAmber : kDashboardStone;
    // An inactive streak is tinted from the theme's onSurfaceVariant, while the icon and the
    // figure use kDashboardStone. An active one uses amber for all three.
    const Color tint = theme::AppTheme::accentTint(context, active ? kDashboardAmber : t.colorScheme.onSurfaceVariant);
    return card(Row({.spacing = 16},
                    {Box({.width = 56,
                          .height = 56,
                          .alignment = Alignment::center(),
                          .color = tint,
                          .radius = BorderRadius::all(12)},
                         Icon("local_fire_department", {.size = 30, .color = colour})),
                     Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                                     {Text("Current Streak", {.style = t.textTheme.titleSmall}),
                                      Text(d.currentStreakText + " days",
                                           {.style = t.textTheme.headlineMedium.merged({.color = colour})})}))}));
  }

  // Needs no BuildContext, since it reads no theme and push finds the router by itself. The two
  // booking paths do not lie under the farm and so skip routeFor; they lead to the same places as
  // "@/booking" and "@/booking/clients" in kRecordNav, so change them together.
  Node quickActions() {
    const std::int64_t id = widget().farmId;
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
        {make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Quick Actions", .icon = "flash_on"}),
         Wrap({.spacing = 8, .runSpacing = 8},
              {FilledButton({.onPressed = addRecord(), .label = "Add Record", .icon = "add"}),
               OutlinedButton({.onPressed = push(routeFor(id, "/tasks")), .label = "View Tasks", .icon = "task_alt"}),
               OutlinedButton({.onPressed = push("/booking"), .label = "Bookings", .icon = "event"}),
               OutlinedButton({.onPressed = push("/booking/clients"), .label = "Clients", .icon = "people"})})});
  }

  // One tile with two destinations: the card as a whole and the "Analytics" text inside it. The
  // label is held to one line, because the grid fixes the tile's proportions and a wrapped label
  // would take room from the link.
  Node recordNavItem(BuildContext& context, const RecordNavEntry& entry) {
    const auto& t = theme::themeOf(context);
    const std::int64_t id = widget().farmId;
    std::vector<Node> column = {make<widgets::QuorvelIconChip>(widgets::QuorvelIconChipProps{entry.icon, entry.color}),
                                Text(entry.label, {.style = t.textTheme.titleSmall,
                                                   .align = TextAlign::Center,
                                                   .maxLines = 1,
                                                   .overflow = TextOverflow::Ellipsis})};
    // This test has to come before routeFor, which reads the first character of what it gets.
    // Bookings and Clients have no analytics path and therefore no link.
    if (entry.analytics)
      column.push_back(
          Gesture({.onTap = push(routeFor(id, entry.analytics))},
                  Text("Analytics", {.style = t.textTheme.labelSmall.merged({.color = t.colorScheme.primary})})));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Center(Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 6},
                               std::move(column))),
        .padding = EdgeInsets::all(8),
        .onTap = push(routeFor(id, entry.leaf))});
  }

  // Builds both grids from the tables, so a new destination needs only a new table entry.
  Node recordNavigation(BuildContext& context) {
    const std::int64_t id = widget().farmId;
    std::vector<Node> tiles;
    for (const auto& tile : kAnalyticsTiles)
      tiles.push_back(make<widgets::NavTileCard>(
          widgets::NavTileCardProps{tile.label, tile.icon, tile.color, push(routeFor(id, tile.leaf))}));
    std::vector<Node> records;
    for (const auto& entry : kRecordNav) records.push_back(recordNavItem(context, entry));
    // Only the records grid adapts to the width. Its ten entries make five rows of two on a mobile
    // width, and otherwise two rows of four and a last row of two.
    const int columns = widgets::Breakpoints::isMobile(WindowMetrics::sizeOf(context).width) ? 2 : 4;
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 12},
        {make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Insights & Tools", .icon = "insights"}),
         Grid({.crossAxisCount = 2, .childAspectRatio = 1.35, .mainAxisSpacing = 12, .crossAxisSpacing = 12},
              std::move(tiles)),
         make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Records & Analytics", .icon = "analytics"}),
         Grid({.crossAxisCount = columns, .childAspectRatio = 1.35, .mainAxisSpacing = 12, .crossAxisSpacing = 12},
              std::move(records))});
  }

  // Returns at once. The new fetch reaches the page through the provider that build() watches.
  void reload() { ref().invalidate(farmDashboardProvider(widget().farmId)); }

  // Reloads and ends when the new answer is in.
  Task<void> refreshed() {
    // Has to come before the wait: asking for the value first could be answered with the dashboard
    // that is already there, and the gesture would end without new data.
    reload();
    // A failed fetch is thrown out of the co_await. Catching it here lets the task end normally,
    // so the pull gesture finishes in the same way after a success and after a failure.
    try {
      auto waiting = platform::awaitValue(&ref().container(), farmDashboardProvider(widget().farmId));
      co_await waiting;
    } catch (...) {
      // The page shows the failure from the provider itself.
    }
  }
};

}  // namespace

std::unique_ptr<StateBase> FarmerDashboardPage::createState() const {
  return std::make_unique<FarmerDashboardPageState>();
}

}  // namespace hub::farm_detail
