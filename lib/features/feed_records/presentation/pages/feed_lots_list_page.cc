#include "features/feed_records/presentation/pages/feed_lots_list_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farm_detail/locations/farm_locations.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/data/feed_lot_service.h"
#include "features/feed_records/locations/feed_locations.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::feed_records {

using namespace engine;

namespace {

constexpr int kLotsPerPage = 30;

using LotPage = FeedLotService::LotPage;
using Lots = platform::AsyncValue<LotPage>;

class FeedLotsListPageState final : public platform::ConsumerState<FeedLotsListPage> {
 public:
  void initState() override { detach(load()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold({.appBar = AppBar({.titleText = "Feed lots",
                                       .actions = {IconButton({.onPressed =
                                                                   [this] {
                                                                     detach(openThenReload(farm_detail::farmLocation(
                                                                         widget().farmId, "recording-groups")));
                                                                   },
                                                               .icon = "tune",
                                                               .tooltip = "Recording groups & baselines"})}}),
                     .body = body(context),
                     .floatingButton = ExtendedFloatingButton(
                         {.onPressed = [this] { addLot(); }, .label = "Add feed lot", .icon = "add"})});
  }

 private:
  void addLot() { detach(openThenReload(farm_detail::farmLocation(widget().farmId, "feed-lots/add"))); }

  Node body(BuildContext& context) {
    return widgets::asyncValueView(lots_,
                                   {.loadingMessage = "Loading feed lots…",
                                    .onRetry = [this] { detach(load()); },
                                    .errorText = [](std::exception_ptr e) { return describeException(e); }},
                                   [&](const LotPage& page) { return lotList(context, page); });
  }

  Node lotList(BuildContext& context, const LotPage& page) {
    const auto& t = theme::themeOf(context);
    if (page.lots.empty() && page_ == 1)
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
    for (const FeedLot& lot : page.lots) {
      auto id = lot.id;
      rows.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile(
              {.title = Text(lot.name), .subtitle = Text(lot.listSubtitle), .trailing = Icon("chevron_right")}),
          .margin = EdgeInsets::ltrb(16, 6, 16, 6),
          .onTap =
              id ? Callback([this, lotId = *id] { detach(openThenReload(feedLotLocation(widget().farmId, lotId))); })
                 : Callback()}));
    }
    if (Node pager = pagerRow(page); pager) rows.push_back(pager);
    return Refresh({.onRefresh = [this] { return load(); }}, ListView(std::move(rows)));
  }

  // More lots than one page holds are reached page by page, never left out unseen.
  bool mayHaveMore(const LotPage& page) const {
    if (page.total) return *page.total > std::int64_t(page_) * kLotsPerPage;
    return page.lots.size() >= std::size_t(kLotsPerPage);
  }

  Node pagerRow(const LotPage& page) {
    const bool more = mayHaveMore(page);
    if (page_ == 1 && !more) return Node();
    std::string label = "Page " + std::to_string(page_);
    if (page.total) label += " of " + std::to_string((*page.total + kLotsPerPage - 1) / kLotsPerPage);
    const bool hasPrevious = page_ > 1;
    return Padding(
        EdgeInsets::all(16),
        Row({.mainAxis = MainAxisAlignment::SpaceBetween},
            {TextButton({.onPressed = hasPrevious ? Callback([this] { turnTo(page_ - 1); }) : Callback(),
                         .label = "Previous"}),
             Text(label + " · " + std::to_string(kLotsPerPage) + " lots per page"),
             TextButton({.onPressed = more ? Callback([this] { turnTo(page_ + 1); }) : Callback(), .label = "Next"})}));
  }

  void turnTo(int page) {
    page_ = page;
    detach(load());
  }

  Task<void> load() {
    setState([this] { lots_ = Lots::loading(); });
    std::optional<LotPage> answer;
    std::exception_ptr failure;
    try {
      auto request = ref().read(feedLotServiceProvider)->listLots(widget().farmId, page_, kLotsPerPage);
      answer = co_await request;
    } catch (...) {
      failure = std::current_exception();
    }
    setState([&] { lots_ = answer ? Lots::data(std::move(*answer)) : Lots::error(failure); });
  }

  Task<void> openThenReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(location);
    co_await pushing;
    auto reloading = load();
    co_await reloading;
  }

  Lots lots_ = Lots::loading();
  int page_ = 1;
};

}  // namespace

std::unique_ptr<StateBase> FeedLotsListPage::createState() const { return std::make_unique<FeedLotsListPageState>(); }

}  // namespace hub::feed_records
