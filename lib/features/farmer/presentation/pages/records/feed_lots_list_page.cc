/*
 * Lists a farm's feed lots page by page and leads to the pages for adding a lot, opening one or
 * setting up recording groups. Those visits go through one helper that waits for the pushed page
 * and then loads the list again. A load fills the lots and the optional total together, and the
 * body picks a loading, error, empty or list view from that state. The pager works with or without
 * a total from the service.
 */
#include "features/farmer/presentation/pages/records/feed_lots_list_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/farmer/data/records/feed_lot_fields.h"
#include "features/farmer/data/records/feed_lot_service.h"
#include "platform/json/json_values.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/error_display_widget.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::farmer {

using namespace engine;
using nlohmann::json;

namespace {

// The request size, the test for a next page and the page count all rest on this one value, so
// they have to change together.
constexpr int kLotsPerPage = 30;

class FeedLotsListPageState final : public platform::ConsumerState<FeedLotsListPage> {
 public:
  void initState() override { detach(load()); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    return Scaffold(
        {.appBar = AppBar({.titleText = "Feed lots",
                           .actions = {IconButton({.onPressed = [this] { detach(openThenReload(farmPath() + "/recording-groups")); },
                                                   .icon = "tune",
                                                   .tooltip = "Recording groups & baselines"})}}),
         .body = body(context),
         .floatingButton = ExtendedFloatingButton({.onPressed = [this] { addLot(); }, .label = "Add feed lot", .icon = "add"})});
  }

 private:
  std::string farmPath() const { return "/farms/" + std::to_string(widget().farmId); }
  void addLot() { detach(openThenReload(farmPath() + "/feed-lots/add")); }

  // The order of the tests matters: loading comes first, so lots from an earlier load are not
  // drawn during a new one, and an error comes before the empty view, so a failed first load does
  // not read as a farm without lots.
  Node body(BuildContext& context) {
    if (loading_) return make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{.message = "Loading feed lots…"});
    if (error_)
      return make<widgets::ErrorDisplayWidget>(
          widgets::ErrorDisplayWidgetProps{.message = *error_, .onRetry = [this] { detach(load()); }});
    const auto& t = theme::themeOf(context);
    // Only an empty first page means there are no lots. An empty later page falls through to the
    // list, where the pager still offers the way back.
    if (lots_.empty() && page_ == 1)
      return Refresh({.onRefresh = [this] { return load(); }},
                     ListView({Padding(EdgeInsets::all(24),
                                       Column({.crossAxis = CrossAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                                              {Icon("inventory_2", {.size = 64, .color = t.colorScheme.onSurfaceVariant}),
                                               Text("No feed lots yet", {.style = t.textTheme.titleLarge}),
                                               Text("Register a purchase or batch: name, total kg, start date, and whether it "
                                                    "applies to the whole farm or specific groups. Then link daily feed usage "
                                                    "to track consumption and analytics.",
                                                    {.align = TextAlign::Center}),
                                               FilledButton({.onPressed = [this] { addLot(); }, .label = "Add feed lot",
                                                             .icon = "add"})}))}));
    std::vector<Node> rows;
    for (const json& lot : lots_) {
      // A lot without a readable id is still listed, but gets an empty callback because there is
      // no page to open for it. The id is copied into the closure, since the local is gone by the
      // time of a tap.
      auto id = platform::intAt(lot, "id");
      rows.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile({.title = Text(feedLotName(lot)),
                             .subtitle = Text(feedLotListSubtitle(lot)),
                             .trailing = Icon("chevron_right")}),
          .margin = EdgeInsets::ltrb(16, 6, 16, 6),
          .onTap = id ? Callback([this, lotId = *id] {
            detach(openThenReload(farmPath() + "/feed-lots/" + std::to_string(lotId)));
          })
                      : Callback()}));
    }
    if (Node pager = pagerRow(); pager) rows.push_back(pager);
    return Refresh({.onRefresh = [this] { return load(); }}, ListView(std::move(rows)));
  }

  // More lots than one page holds are reached page by page, never left out unseen.
  bool mayHaveMore() const {
    // With 61 lots, page 2 covers 60, so there is more; page 3 covers 90, so there is not. The
    // product is widened to 64 bits before it is compared with the total.
    if (total_) return *total_ > std::int64_t(page_) * kLotsPerPage;
    // Without a total, a full page is taken as a sign of more. If exactly 30 lots exist, Next
    // leads to an empty page 2, which keeps its pager.
    return lots_.size() >= std::size_t(kLotsPerPage);
  }

  Node pagerRow() {
    // One page needs no pager; the empty node returned here is what body tests before adding the
    // row.
    if (page_ == 1 && !mayHaveMore()) return Node();
    std::string label = "Page " + std::to_string(page_);
    // Division rounded up: 61 lots give (61 + 29) / 30 = 3 pages, and 60 give 89 / 30 = 2.
    if (total_) label += " of " + std::to_string((*total_ + kLotsPerPage - 1) / kLotsPerPage);
    const bool hasPrevious = page_ > 1;
    return Padding(EdgeInsets::all(16),
                   Row({.mainAxis = MainAxisAlignment::SpaceBetween},
                       {TextButton({.onPressed = hasPrevious ? Callback([this] { turnTo(page_ - 1); }) : Callback(),
                                    .label = "Previous"}),
                        Text(label + " · " + std::to_string(kLotsPerPage) + " lots per page"),
                        TextButton({.onPressed = mayHaveMore() ? Callback([this] { turnTo(page_ + 1); }) : Callback(),
                                    .label = "Next"})}));
  }

  // Does not check the range itself. The pager passes a number below the current page only when
  // page_ is above 1, and one above it only when mayHaveMore() holds.
  void turnTo(int page) {
    page_ = page;
    detach(load());
  }

  Task<void> load() {
    setState([this] {
      loading_ = true;
      error_.reset();
    });
    try {
      auto request = ref().read(feedLotServiceProvider)->listLots(widget().farmId, page_, kLotsPerPage);
      auto answer = co_await request;
      // Lots, total and loading flag change in one step, so no build sees new lots with an old
      // total.
      setState([&] {
        lots_ = std::move(answer.lots);
        total_ = answer.total;
        loading_ = false;
      });
    } catch (...) {
      const std::string failure = describeException(std::current_exception());
      setState([&] {
        error_ = failure;
        loading_ = false;
      });
    }
  }

  // The location is taken by value because the coroutine outlives the caller's temporary string; a
  // reference could dangle after the first suspension.
  Task<void> openThenReload(std::string location) {
    auto pushing = platform::Router::of(context()).pushAny(location);
    co_await pushing;
    // page_ is untouched, so the user comes back to the page of lots they left, with fresh data.
    auto reloading = load();
    co_await reloading;
  }

  std::vector<json> lots_;
  // Empty when the answer gives no count; the pager label then drops its "of" part and
  // mayHaveMore() goes by the size of the page.
  std::optional<std::int64_t> total_;
  int page_ = 1;
  bool loading_ = true;
  std::optional<std::string> error_;
};

}  // namespace

std::unique_ptr<StateBase> FeedLotsListPage::createState() const { return std::make_unique<FeedLotsListPageState>(); }

}  // namespace hub::farmer
