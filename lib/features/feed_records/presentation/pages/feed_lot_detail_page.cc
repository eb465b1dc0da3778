/*
 * Shows one feed lot with its computed figures and lets the user edit it or record usage against
 * it. What the body shows comes from one async value: load() fetches the lot and then its
 * analytics and publishes both together, and build() turns the value into progress, an error with
 * retry, or the detail view. Editing works on a separate change object, sends it, and then loads
 * again, so the screen shows what the service returns rather than the local edit.
 */
#include "features/feed_records/presentation/pages/feed_lot_detail_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/async/uncaught.h"
#include "features/feed_records/data/feed_lot_fields.h"
#include "features/feed_records/data/feed_lot_metrics.h"
#include "features/feed_records/data/feed_lot_service.h"
#include "features/feed_records/locations/feed_locations.h"
#include "features/feed_records/presentation/widgets/feed_lot_edit_dialog.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::feed_records {

using namespace engine;

namespace {

// Expanded lets the tile share the width of a Row, so it has to be placed directly in one, as
// detailView does with two at a time. The key comes from the label, which ties a tile to its
// metric rather than to its position.
Node metricTile(const theme::ThemeDescription& t, const FeedLotMetric& metric) {
  return Expanded(
      make<widgets::QuorvelCard>(
          widgets::QuorvelCardProps{
              .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                              {Text(metric.label, {.style = t.textTheme.labelSmall.merged(
                                                       {.color = t.colorScheme.onSurfaceVariant})}),
                               Text(metric.value, {.style = t.textTheme.titleMedium.merged({.fontWeight = 600})})}),
              .padding = EdgeInsets::all(12),
              .margin = EdgeInsets::all(4)})
          .withKey("metric " + metric.label));
}

// The lot and its analytics, loaded one after the other.
struct LotDetail {
  FeedLot lot;
  FeedLotAnalytics analytics;
};
using Detail = platform::AsyncValue<LotDetail>;

// The ids come from widget() and detail_ is the one piece of mutable state, replaced inside
// setState by load().
class FeedLotDetailPageState final : public platform::ConsumerState<FeedLotDetailPage> {
 public:
  // initState cannot wait, so the load runs detached; load() catches its own request errors and
  // turns them into the error view.
  void initState() override { detach(load(true)); }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    std::vector<Node> actions;
    // Editing starts from the loaded lot, so the button is left out while there is none, as on the
    // first load or after an error.
    if (detail_.hasValue())
      actions.push_back(IconButton({.action = [this] { return editMeta(); }, .icon = "edit", .tooltip = "Edit"}));
    return Scaffold({.appBar = AppBar({.titleText = "Feed lot", .actions = std::move(actions)}),
                     .body = make<widgets::QuorvelPagePadding>(
                         widgets::QuorvelPagePaddingProps{.child = body(context), .padding = EdgeInsets::all(0)})});
  }

 private:
  // Retry passes true, so the error gives way to the loading message while the new request runs.
  Node body(BuildContext& context) {
    return widgets::asyncValueView(detail_,
                                   {.loadingMessage = "Loading…",
                                    .onRetry = [this] { detach(load(true)); },
                                    .errorText = [](std::exception_ptr e) { return describeException(e); }},
                                   [&](const LotDetail& detail) { return detailView(context, detail); });
  }

  // Builds the page from top to bottom; parts the lot lacks (dates, groups, notes) are left out
  // rather than shown empty.
  Node detailView(BuildContext& context, const LotDetail& detail) {
    const auto& t = theme::themeOf(context);
    const FeedLot& lot = detail.lot;
    std::vector<Node> items = {Text(lot.name, {.style = t.textTheme.headlineSmall}), Text(lot.summaryLine)};
    if (const auto& dates = lot.dateLine) items.push_back(Text(*dates));
    if (const auto& ids = lot.groupIds; !ids.empty()) {
      std::vector<Node> chips;
      for (auto id : ids) chips.push_back(Chip({.label = "Group #" + std::to_string(id)}));
      items.push_back(Wrap({.spacing = 6, .runSpacing = 6}, std::move(chips)));
    }
    // Missing notes and empty notes are treated alike, so the heading does not appear without text
    // under it.
    if (const auto& notes = lot.notes; notes && !notes->empty()) {
      items.push_back(Text("Notes", {.style = t.textTheme.titleSmall}));
      items.push_back(Text(*notes));
    }
    items.push_back(Text("Analytics (usage period)", {.style = t.textTheme.titleMedium}));
    items.push_back(
        Text("Eggs collected on each day in range are added up (e.g. 100 + 103 = 203). The lot’s total kg "
             "(e.g. 50 kg) divided by that cumulative egg count is the feed slot’s kg per egg.",
             {.style = t.textTheme.bodySmall}));
    const auto& metrics = detail.analytics.metrics;
    // Lays the metrics out two to a row: with 6 metrics the rows start at 0, 2 and 4. The test is
    // written as i + 1 < size because size - 1 would wrap around to a huge unsigned number for an
    // empty list; as it stands, an empty list gives no rows.
    for (std::size_t i = 0; i + 1 < metrics.size(); i += 2)
      items.push_back(
          Row({.crossAxis = CrossAxisAlignment::Stretch}, {metricTile(t, metrics[i]), metricTile(t, metrics[i + 1])}));
    items.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child =
            ListTile({.leading = Icon("info_outline"),
                      .title = Text("How this is calculated"),
                      .subtitle = Text(
                          "Cumulative eggs = sum of eggs collected on each day from usage start through usage end (or "
                          "today if no end). Lot kg / egg = total lot kg ÷ cumulative eggs (your 50 kg bag vs 203 "
                          "eggs). Logged usage kg/egg uses feed entries linked to this lot. Purchase / egg (full lot) "
                          "divides total purchase by cumulative eggs; allocated purchase follows consumed kg.")})}));
    items.push_back(OutlinedButton(
        {.onPressed = [this] { addUsage(); }, .label = "Add feed usage linked to lots", .icon = "show_chart"}));
    // The task is returned, not detached, so the refresh control can follow it to its end.
    return Refresh(
        {.onRefresh = [this] { return load(true); }},
        ScrollView({.padding = EdgeInsets::all(16)},
                   Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 8},
                          std::move(items))));
  }

  // The lot id travels in the query of the location, which opens the usage form with this lot
  // chosen.
  void addUsage() {
    detach(platform::Router::of(context()).pushAny(newFeedRecordForLotLocation(widget().farmId, widget().lotId)));
  }

  // With `showLoading` the page shows progress until the answer; otherwise the lot stays on screen.
  Task<void> load(bool showLoading) {
    // Without a value there is nothing to keep on screen, so load(false) shows progress too in
    // that case.
    setState([&] { detail_ = showLoading || !detail_.hasValue() ? Detail::loading() : detail_.asReloading(); });
    // Collects the outcome of either branch below and is published once at the end, so detail_
    // does not hold a lot without its analytics.
    Detail loaded = Detail::loading();
    try {
      auto service = ref().read(feedLotServiceProvider);
      auto lotRequest = service->lot(widget().farmId, widget().lotId);
      FeedLot lot = co_await lotRequest;
      // Asked after the lot has arrived. If this request fails, the lot already fetched is dropped
      // and the whole page shows the error.
      auto analyticsRequest = service->analytics(widget().farmId, widget().lotId);
      FeedLotAnalytics analytics = co_await analyticsRequest;
      loaded = Detail::data({std::move(lot), std::move(analytics)});
    } catch (...) {
      loaded = Detail::error(std::current_exception());
    }
    setState([&] { detail_ = std::move(loaded); });
  }

  // Runs the whole edit: ask, send, report, reload. A cancelled dialog or a failed update ends it
  // early and leaves detail_ as it was.
  Task<void> editMeta() {
    if (!detail_.hasValue()) co_return;
    // The dialog receives a bare pointer, so the change must outlive it: both this coroutine and
    // the dialog's builder hold a share. The object is filled from the lot on screen, and whatever
    // it holds when the dialog closes is sent by update().
    auto change = std::make_shared<FeedLotChange>(detail_.value()->lot.changeFrom(localDayFromToday()));
    auto asking =
        showDialog<bool>(context(), [change](BuildContext&) { return make<FeedLotEditDialog>(change.get()); });
    auto saved = co_await asking;
    // A dialog closed without an answer gives no value and counts as a cancel, just like false.
    if (!saved || !*saved) co_return;
    std::optional<std::string> failure;
    try {
      auto request = ref().read(feedLotServiceProvider)->update(widget().farmId, widget().lotId, *change);
      co_await request;
    } catch (...) {
      // The handler just records the text; the message and the early return follow outside it, so
      // "Updated" and the reload are skipped after a failure.
      failure = describeException(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      co_return;
    }
    showFloatingMessage(context(), {.text = "Updated"});
    // Fetches the analytics again as well, because a changed cost or period changes the figures.
    // With false the lot stays visible meanwhile.
    auto reloading = load(false);
    co_await reloading;
  }

  // Starts as loading, so a build before the first answer shows progress.
  Detail detail_ = Detail::loading();
};

}  // namespace

std::unique_ptr<StateBase> FeedLotDetailPage::createState() const { return std::make_unique<FeedLotDetailPageState>(); }

}  // namespace hub::feed_records
