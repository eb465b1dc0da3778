/*
 * Lists a farm's feed lots page by page and leads to adding a lot, opening one, or setting up
 * recording groups. The rows and page number live in the list provider for this farm, not in the
 * page's state: build() watches it, and paging, retry and refresh call its notifier, whose changes
 * then redraw the page. Screens opened from here go through openThenReload(), so the list is
 * fetched again on return.
 */
#include "features/feed_records/presentation/pages/feed_lots_list_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/locations/feed_locations.h"
#include "features/feed_records/presentation/providers/feed_lots_list_provider.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/list_state_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::feed_records {

using namespace engine;

namespace {

using Shown = platform::ListState<FeedLot>;

// Holds no list data of its own, just the subscription to the provider.
class FeedLotsListPageState final : public platform::ConsumerState<FeedLotsListPage> {
 public:
  void initState() override {
    // The callback is empty because redraws come from the watch in build(); the subscription is
    // there to give the provider a listener from before open() until this state goes away.
    keepLots_ = ref().listenManual(feedLotListProvider(widget().farmId), [](const auto&, const auto&) {});
    lots().open();
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const Shown shown = ref.watch(feedLotListProvider(widget().farmId));
    return Scaffold({.appBar = AppBar({.titleText = "Feed lots",
                                       .actions = {IconButton({.onPressed =
                                                                   [this] {
                                                                     detach(openThenReload(farm_detail::farmLocation(
                                                                         widget().farmId, "recording-groups")));
                                                                   },
                                                               .icon = "tune",
                                                               .tooltip = "Recording groups & baselines"})}}),
                     .body = body(context, shown),
                     .floatingButton = ExtendedFloatingButton(
                         {.onPressed = [this] { addLot(); }, .label = "Add feed lot", .icon = "add"})});
  }

 private:
  void addLot() { detach(openThenReload(farm_detail::farmLocation(widget().farmId, "feed-lots/add"))); }

  // Looks the notifier up by farm id at each call, with the same key that build() watches, so
  // commands and display refer to the same list.
  FeedLotList& lots() { return ref().notifier(feedLotListProvider(widget().farmId)); }

  // Retry asks for the page that failed. A page number below 1 is raised to 1, so 0 asks for the
  // first page.
  Node body(BuildContext& context, const Shown& shown) {
    return widgets::listStateView(shown,
                                  {.loadingMessage = "Loading feed lots…",
                                   .onRetry = [this, page = shown.page] { turnTo(std::max(page, 1)); },
                                   .errorText = [](std::exception_ptr e) { return describeException(e); }},
                                  [&](const Shown& s) { return lotList(context, s); });
  }

  Node lotList(BuildContext& context, const Shown& page) {
    const auto& t = theme::themeOf(context);
    // Only an empty first page means the farm has no lots. An empty later page falls through to
    // the rows and pager below, so "Previous" still leads back. The empty view is wrapped in
    // Refresh too, so it can be pulled to ask again.
    if (page.empty() && page.page <= 1)
      return Refresh(
          {.onRefresh = [this] { return load(); }},
          ListView({Padding(
              EdgeInsets::all(24),
              Column({.crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                     {Icon("inventory_2", {.size = 64, .color = t.colorScheme.onSurfaceVariant}),
                      Text("No feed lots yet", {.style = t.textTheme.titleLarge}),
                      Text("Register a purchase or batch: name, total kg, start date, and whether it "
                           "applies to the whole farm or specific groups. Then link daily feed usage "
                           "to track consumption and analytics.",
                           {.align = TextAlign::Center}),
                      FilledButton({.onPressed = [this] { addLot(); }, .label = "Add feed lot", .icon = "add"})}))}));
    std::vector<Node> rows;
    for (const FeedLot& lot : page.rows()) {
      // A lot without an id is still listed, but gets an empty callback because there is no
      // location to open. The id is copied into the callback since `lot` is just a reference into
      // the page's rows.
      auto id = lot.id;
      rows.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile(
              {.title = Text(lot.name), .subtitle = Text(lot.listSubtitle), .trailing = Icon("chevron_right")}),
          .margin = EdgeInsets::ltrb(16, 6, 16, 6),
          .onTap =
              id ? Callback([this, lotId = *id] { detach(openThenReload(feedLotLocation(widget().farmId, lotId))); })
                 : Callback()}));
    }
    // pagerRow() returns an empty node when there is nothing to page through, and that node is not
    // added.
    if (Node pager = pagerRow(page); pager) rows.push_back(pager);
    return Refresh({.onRefresh = [this] { return load(); }}, ListView(std::move(rows)));
  }

  // Builds the row of paging buttons from the page number and hasMore; the total serves the label
  // alone and may be absent.
  Node pagerRow(const Shown& page) {
    const bool more = page.hasMore;
    const int shownPage = std::max(page.page, 1);
    // A first page with nothing after it needs no pager.
    if (shownPage == 1 && !more) return Node();
    std::string label = "Page " + std::to_string(shownPage);
    // Rounds up to whole pages: if a page held 20 lots, 41 lots would give (41 + 19) / 20 = 3.
    // Without a total the label stays at, say, "Page 2".
    if (page.total) label += " of " + std::to_string((*page.total + kFeedLotsPerPage - 1) / kFeedLotsPerPage);
    const bool hasPrevious = shownPage > 1;
    // A direction that leads nowhere gets an empty callback, so its button stays in place and the
    // row keeps its layout.
    return Padding(
        EdgeInsets::all(16),
        Row({.mainAxis = MainAxisAlignment::SpaceBetween},
            {TextButton({.onPressed = hasPrevious ? Callback([this, shownPage] { turnTo(shownPage - 1); }) : Callback(),
                         .label = "Previous"}),
             Text(label + " · " + std::to_string(kFeedLotsPerPage) + " lots per page"),
             TextButton({.onPressed = more ? Callback([this, shownPage] { turnTo(shownPage + 1); }) : Callback(),
                         .label = "Next"})}));
  }

  void turnTo(int page) { detach(lots().goToPage(page)); }

  // The page shown, asked again; it stays on screen meanwhile.
  Task<void> load() {
    auto reloading = lots().reload();
    co_await reloading;
  }

  // Waits until the opened page is left, then reloads the page of the list that was shown, whether
  // or not something was saved there. `location` is taken by value because callers pass
  // temporaries: the coroutine keeps its own copy across the suspension, where a reference would
  // dangle.
  Task<void> openThenReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(location);
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  // Must be a member: a local subscription would end with initState().
  platform::ProviderSubscription keepLots_;
};

}  // namespace

std::unique_ptr<StateBase> FeedLotsListPage::createState() const { return std::make_unique<FeedLotsListPageState>(); }

}  // namespace hub::feed_records
