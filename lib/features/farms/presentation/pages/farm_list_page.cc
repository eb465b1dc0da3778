/*
 * Shows the farms as cards, on a page of its own or embedded in another one. The page watches the
 * list provider, and each change of its state selects a loading, error, empty or card view. Retry,
 * pull to refresh and the return from the create page go through the provider's reload, so rows
 * are never changed here. A card's actions depend on whether the farm has a server id, since the
 * detail pages are addressed by it. The grid is built lazily from a shared list, with an optional
 * farm strip as its first item.
 */
#include "features/farms/presentation/pages/farm_list_page.h"

#include <glib.h>

#include "core/offline/presentation/entity_sync_badge.h"
#include "core/theme/app_theme_scope.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/farms/presentation/providers/farm_list_notifier.h"
#include "features/farms/presentation/widgets/farm_navigation.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/breakpoints.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/nested_tab_header.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::farms {

using namespace engine;

namespace {

constexpr Color kFarmGreen{0xFF43A047};

// The order of the farms is kept, so the strip and the cards agree.
std::vector<FarmChoice> choicesOf(const std::vector<FarmListEntry>& farms) {
  std::vector<FarmChoice> choices;
  for (const auto& farm : farms) choices.push_back(farm.choice);
  return choices;
}

// The push is detached because a tap handler has nothing to wait for.
void openFarm(BuildContext& context, std::int64_t id) {
  detach(platform::Router::of(context).pushAny(farm_detail::farmLocation(id)));
}

// _FarmCard of the farm list.
class FarmCard final : public StatelessComponent {
 public:
  explicit FarmCard(FarmListEntry farm) : farm(std::move(farm)) {}
  FarmListEntry farm;

  Node build(BuildContext& context) const override {
    const auto& t = theme::themeOf(context);
    // The server id decides what the card offers: with one it opens the farm's pages, without one
    // a local farm only reports that it is syncing.
    const auto id = farm.serverId;
    const bool localOnly = farm.localOnly;
    const std::string status = farmStatusLabel(farm.status);
    // A missing status is passed as "unknown", which matches no named colour and so gets the grey
    // one.
    const Color statusColor = farmStatusColor(farm.status.value_or("unknown"));

    // The name is flexible and cut with an ellipsis, so a long one gives way and the sync badge
    // stays visible.
    std::vector<Node> nameRow = {
        Flexible(Text(farm.name.value_or("Unnamed Farm"),
                      {.style = t.textTheme.titleMedium, .maxLines = 1, .overflow = TextOverflow::Ellipsis})),
        make<offline::EntitySyncBadge>(farm.syncStatus)};
    std::vector<Node> heading = {Row({.spacing = 8}, std::move(nameRow))};
    if (auto location = farm.location)
      heading.push_back(
          Row({.spacing = 4},
              {Icon("location_on", {.size = 14, .color = t.colorScheme.onSurfaceVariant}),
               Flexible(Text(*location,
                             {.style = t.textTheme.bodySmall, .maxLines = 1, .overflow = TextOverflow::Ellipsis}))}));

    std::vector<Node> rows = {
        Row({.spacing = 12},
            {Box({.width = 40,
                  .height = 40,
                  .alignment = Alignment::center(),
                  .color = kFarmGreen.withOpacity(0.12),
                  .radius = BorderRadius::all(10)},
                 Icon("agriculture", {.size = 22, .color = kFarmGreen})),
             Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                             std::move(heading))),
             Box({.padding = EdgeInsets::symmetric(8, 4),
                  .color = statusColor.withOpacity(0.12),
                  .radius = BorderRadius::all(12)},
                 Text(status, {.style = {.fontSize = 11, .fontWeight = 700, .color = statusColor}}))})};
    if (auto area = farm.totalArea)
      rows.push_back(Row({.spacing = 6}, {Icon("square_foot", {.size = 16, .color = t.colorScheme.onSurfaceVariant}),
                                          Text(*area + " acres", {.style = t.textTheme.bodyMedium})}));
    // Stays empty for a farm with neither a server id nor the local-only mark, and an empty node
    // is not added to the rows below.
    Node actions;
    if (id) {
      const std::string logs = farm_detail::farmLocation(*id, "logs");
      actions =
          Row({.mainAxis = MainAxisAlignment::End},
              {TextButton({.onPressed = [&context, logs] { detach(platform::Router::of(context).pushAny(logs)); },
                           .label = "Logs"}),
               TextButton({.onPressed = [&context, farmId = *id] { openFarm(context, farmId); }, .label = "Details"})});
    } else if (localOnly) {
      actions =
          Row({.mainAxis = MainAxisAlignment::End},
              {Text("Syncing\u2026", {.style = t.textTheme.labelMedium.merged({.color = t.colorScheme.primary})})});
    }
    if (actions) rows.push_back(std::move(actions));

    // Left unset in that same case, so such a card gets no tap action. With a server id the tap
    // does the same as "Details".
    Callback onTap;
    if (id)
      onTap = [&context, farmId = *id] { openFarm(context, farmId); };
    else if (localOnly)
      onTap = [&context] { showFloatingMessage(context, {.text = "Farm is syncing to cloud\u2026"}); };
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 8}, std::move(rows)),
        .padding = EdgeInsets::all(16),
        .onTap = std::move(onTap)});
  }
};

class FarmListPageState final : public platform::ConsumerState<FarmListPage> {
 public:
  void initState() override {
    // Held for the page's life, so the list is not dropped between this load and the first build.
    keepList_ = ref().listenManual(farmListProvider, [](const auto&, const auto&) {});
    // This starts the first load. It has to follow the subscription above, which keeps the
    // provider's state alive until build watches it.
    ref().notifier(farmListProvider).open();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    Node body = bodyFor(context, ref.watch(farmListProvider));
    // A function, not a ready list, because only one of the two layouts below places the buttons.
    auto actions = [this] {
      return std::vector<Node>{
          IconButton({.onPressed = [this] { detach(platform::Router::of(this->context()).pushAny("/farms/overview")); },
                      .icon = "dashboard_customize",
                      .tooltip = "Multi-farm overview"}),
          IconButton({.onPressed = [this] { detach(openCreateFarm()); }, .icon = "add", .tooltip = "Add Farm"})};
    };
    Node fab =
        ExtendedFloatingButton({.onPressed = [this] { detach(openCreateFarm()); }, .label = "Add Farm", .icon = "add"});
    Node padded = std::move(body);
    // The standalone page needs its own Scaffold for the app bar and floating button. When
    // embedded, a header replaces the bar and a Stack pins the button 16 from the right and bottom
    // edges.
    if (!widget().embedded)
      return Scaffold({.appBar = AppBar({.titleText = "My Farms", .actions = actions(), .elevation = 0}),
                       .body = std::move(padded),
                       .floatingButton = std::move(fab)});
    return Column(
        {.crossAxis = CrossAxisAlignment::Stretch},
        {make<widgets::NestedTabHeader>(widgets::NestedTabHeaderProps{.title = "My Farms", .actions = actions()}),
         Expanded(Stack({.fit = StackFit::Expand},
                        {std::move(padded), Positioned({.right = 16, .bottom = 16}, std::move(fab))}))});
  }

 private:
  // Picks the view by the state of the list. The order matters: loading and error take over the
  // page only while there are no rows, so farms already shown stay visible during a reload or
  // after a failed one.
  Node bodyFor(BuildContext& context, const platform::ListState<FarmListEntry>& value) {
    const std::vector<FarmListEntry>& farms = value.rows();
    // Page 0 is treated like loading, so "No farms yet" does not flash up before a first load has
    // begun.
    if ((value.loading || value.page == 0) && !value.error && farms.empty())
      return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading farms\u2026"});
    if (value.error && farms.empty())
      return make<widgets::ErrorDisplayWidget>(
          widgets::ErrorDisplayWidgetProps{.message = "Failed to load farms",
                                           .onRetry = [this] { detach(loadFarmsProgressive()); },
                                           .icon = "error_outline"});
    // Even the empty state sits in a list inside Refresh, so pulling down still reloads.
    if (farms.empty())
      return Refresh(
          {.onRefresh = [this] { return loadFarmsProgressive(); }},
          ListView({make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
              .icon = "agriculture",
              .title = "No farms yet",
              .message = "Add your first farm to get started",
              .action = FilledButton(
                  {.onPressed = [this] { detach(openCreateFarm()); }, .label = "Add Farm", .icon = "add"})})}));
    // The shared pointer is passed, not a reference to the rows, because the item builder runs
    // after this method has returned and has to keep the list alive.
    return Refresh({.onRefresh = [this] { return loadFarmsProgressive(); }}, cards(context, value.shared));
  }

  // The strip (two farms or more) and the cards, built as they scroll into
  // view: one card a row below 600 wide, else rows of two or three cells of
  // the grid's proportions. The list itself keeps the page's gutters and its
  // 1200 wide column, so its scroll bar stays at the window's edge.
  Node cards(BuildContext& context, std::shared_ptr<const std::vector<FarmListEntry>> farms) {
    constexpr double kGap = 12;
    const double window = WindowMetrics::sizeOf(context).width;
    const bool mobile = widgets::Breakpoints::isMobile(window);
    // The column count follows the window's width, while the cell size further down follows the
    // width the list really gets.
    const int columns = mobile ? 1 : widgets::Breakpoints::gridCrossAxisCount(window, 1, 2, 3);
    // With fewer than two farms there is nothing to switch between, so the header stays an empty
    // node and takes no item.
    Node header = farms->size() >= 2
                      ? Padding(EdgeInsets::ltrb(0, 0, 0, kGap),
                                make<FarmSwitcherStrip>(choicesOf(*farms), std::nullopt,
                                                        [this](std::int64_t id) { openFarm(this->context(), id); }))
                      : Node();
    // Shifts the item indexes: with a header, item 0 is the strip and the cards begin at item 1.
    const int heads = header ? 1 : 0;
    // Rounds up so a partly filled row still counts: 7 farms in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = int((farms->size() + std::size_t(columns) - 1) / std::size_t(columns));
    return LayoutBuilder([=](BuildContext& inner, BoxConstraints constraints) -> Node {
      // An unbounded width cannot be used to work out gutters, so 0 is passed in that case.
      EdgeInsets padding = widgets::pagePaddingAt(inner, constraints.hasBoundedWidth() ? constraints.maxWidth : 0);
      const double width = std::max(0.0, constraints.maxWidth - padding.horizontal());
      // Cells are one and a half times as wide as high. With 924 left after the gutters and 3
      // columns, the two gaps take 24, each cell is 300 wide and so 200 high. The clamps keep a
      // very narrow window from giving a negative size.
      const double cellHeight = std::max(0.0, (width - kGap * (columns - 1)) / columns) / 1.5;
      // Captures by value, since the list calls it while scrolling, when the locals of this layout
      // pass are gone.
      auto item = [=](BuildContext&, int i) -> Node {
        if (i < heads) return header;
        // Index of the row's first farm: with a header and 3 columns, item 2 is the second row and
        // starts at farm 3. On mobile there is one column, so this is the card itself.
        const std::size_t first = std::size_t(i - heads) * std::size_t(columns);
        if (mobile) return Padding(EdgeInsets::ltrb(0, 0, 0, kGap), make<FarmCard>((*farms)[first]));
        std::vector<Node> cells;
        // The loop always fills every column, with blanks past the end of the list. A lone card in
        // the last row therefore keeps its cell width and does not stretch across the page.
        for (std::size_t at = first; at < first + std::size_t(columns); ++at)
          cells.push_back(Expanded(at < farms->size() ? make<FarmCard>((*farms)[at]) : SizedBox(0, 0)));
        // Each row but the last carries the gap below it; the space after the last row comes from
        // the list's bottom padding.
        return Padding(EdgeInsets::ltrb(0, 0, 0, i + 1 < heads + rows ? kGap : 0),
                       SizedBox(std::nullopt, cellHeight,
                                Row({.crossAxis = CrossAxisAlignment::Stretch, .spacing = kGap}, std::move(cells))));
      };
      padding.bottom += 88;  // the floating button never hides the last card
      return ListBuilder({.padding = padding, .itemCount = heads + rows, .itemBuilder = item});
    });
  }

  // Shared by retry and pull to refresh. The task ends only when the reload does, which tells
  // Refresh how long to wait.
  Task<void> loadFarmsProgressive() {
    auto loading = ref().notifier(farmListProvider).reload();
    co_await loading;
  }

  // Waits for the create page to close before reloading. The reload follows whether or not a farm
  // was saved, as the page's result is not looked at.
  Task<void> openCreateFarm() {
    auto pushing = platform::Router::of(context()).pushAny("/farms/new");
    co_await pushing;
    // A farm created there (on the server or only locally) shows at once.
    auto reload = loadFarmsProgressive();
    co_await reload;
  }

  // Must live as long as the state: it is what holds the list provider between builds.
  platform::ProviderSubscription keepList_;
};

}  // namespace

std::string farmStatusLabel(const std::optional<std::string>& status) {
  // An empty status counts as missing, which also ensures there is a first character to change
  // below.
  std::string text = status && !status->empty() ? *status : "unknown";
  // Upper-cases the first character only when it is a plain letter, so a
  // status starting with a multi-byte character is shown unchanged.
  text[0] = g_ascii_toupper(text[0]);
  return text;
}

Color farmStatusColor(const std::string& status) {
  gchar* lower = g_ascii_strdown(status.c_str(), -1);
  // The lowered text is copied so the GLib buffer can be freed before the comparisons and their
  // early returns.
  const std::string s = lower;
  g_free(lower);
  if (s == "active") return Color(0xFF43A047);
  if (s == "pending") return Color(0xFFF9A825);
  // Any other status ends up grey, "inactive" and "unknown" among them.
  return Color(0xFF78716C);
}

std::unique_ptr<StateBase> FarmListPage::createState() const { return std::make_unique<FarmListPageState>(); }

}  // namespace hub::farms
