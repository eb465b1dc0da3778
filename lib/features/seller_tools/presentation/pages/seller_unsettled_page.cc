/*
 * Draws the seller's unrecorded orders as cards and reads the list again after anything that may
 * have changed a payment. The page state keeps the list provider subscribed, opens the list once
 * and redraws from the provider's state. A card's tap pushes the order's page and its trailing
 * button opens the settlement sheet; both paths end in reload(), the sheet's only when it answers
 * true. The page itself never edits a row, so a settled order leaves the screen only through a new
 * load.
 */
#include "features/seller_tools/presentation/pages/seller_unsettled_page.h"

#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/marketplace_orders/presentation/widgets/settlement_record_sheet.h"
#include "features/seller_tools/data/seller_desk_records.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_record_card.h"
#include "shared/widgets/commerce_status_badge.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::seller_tools {

using namespace engine;
namespace {

class SellerUnsettledPageState final : public platform::ConsumerState<SellerUnsettledPage> {
  // A member, so the subscription lasts as long as this state; the auto-disposed list would
  // otherwise depend on the watch in build() alone.
  platform::ProviderSubscription keepOrders_;

  UnsettledOrdersList& orders() { return ref().notifier(unsettledOrdersListProvider); }

  void initState() override {
    // The callback is empty because redrawing is left to the watch in build(). Subscribing comes
    // before open(), so the list already has a listener when it is opened.
    keepOrders_ = ref().listenManual(unsettledOrdersListProvider, [](const auto&, const auto&) {});
    orders().open();
  }

  Task<void> reload() { return orders().reload(); }

  // Takes the order by value: the task waits while the sheet is open, and a reload in that time
  // may replace the row the card was drawn from.
  Task<void> recordPayment(std::int64_t id, UnsettledOrder entry) {
    auto sheet = marketplace_orders::showSettlementRecordSheet(context(), id, entry.orderNumber, entry.totalAmount,
                                                               entry.amountPaid);
    // The answer is optional: none or false means nothing was recorded here, so only an explicit
    // true costs a reload.
    if (co_await sheet == std::optional<bool>(true)) {
      auto reloading = reload();
      co_await reloading;
    }
  }

  // A payment may be recorded on the order's page: the list is read again
  // on the way back, so it never offers a balance already settled.
  Task<void> openOrder(std::int64_t id) {
    auto opening = platform::Router::of(context()).pushAny(marketplace::paths::orderRoute(id));
    co_await opening;
    // Unlike the sheet, the pushed page gives no answer that is looked at, so the reload follows
    // every return.
    auto reloading = reload();
    co_await reloading;
  }

  // Only an integer id opens the order or the sheet.
  Node card(const UnsettledOrder& entry) {
    const auto id = entry.id;
    // Falls back on idText rather than id, since id may be missing: an entry with no order number
    // and the idText "17" is titled "Order #17".
    const std::string title = entry.orderNumber.value_or("Order #" + entry.idText);
    const std::string subtitle = entry.totalText + " MWK · " + entry.buyerName + "\n" + entry.status;
    Callback open;
    Action record;
    // Without an id both handlers stay empty and the action key below is an empty string; the
    // order is still listed, but its card starts nothing.
    if (id) {
      open = [this, i = *id] { detach(openOrder(i)); };
      // Captures copies, because the button may be pressed long after the row reference has ended.
      record = [this, i = *id, entry] { return recordPayment(i, entry); };
    }
    return make<widgets::CommerceRecordCard>(widgets::CommerceRecordCardProps{
        .title = title,
        .icon = "receipt",
        .color = 0xFFF9A825,
        .subtitle = subtitle,
        .onTap = open,
        .trailing = IconButton({.action = record,
                                .icon = "payments",
                                .actionKey = id ? "record-payment/" + std::to_string(*id) : std::string(),
                                .tooltip = "Record payment"}),
        .badge = make<widgets::CommerceStatusBadge>(widgets::CommerceStatusBadgeProps{
            .label = "Not recorded", .color = widgets::CommerceStatusBadge::colorFor("pending")})});
  }

  // Draws the loaded state only; listStateView in build() is given the loading and error texts.
  Node list(const platform::ListState<UnsettledOrder>& shown) {
    const auto& entries = shown.rows();
    if (entries.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "check_circle", .title = "All caught up", .message = "Every order has settlement recorded"});
    // The explanation and its gap head the rows only when there is an order to explain: three
    // orders make five nodes.
    std::vector<Node> rows = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Off-platform settlement",
            .child = Text("These orders are fulfilled but you have not logged how the buyer paid you. Quorvel does "
                          "not collect money on your behalf."),
            .icon = "payments"}),
        SizedBox(std::nullopt, 12)};
    for (const auto& entry : entries) rows.push_back(card(entry));
    return ListView(std::move(rows), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(unsettledOrdersListProvider);
    return Scaffold({.appBar = AppBar({.titleText = "Not recorded as paid",
                                       .leading = widgets::appBarBackButton(context, "/marketplace/seller")}),
                     .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                         .child = widgets::listStateView(
                             shown,
                             {.loadingMessage = "Loading orders…",
                              .onRetry = [this] { detach(orders().load()); },
                              .errorText = [](std::exception_ptr) { return std::string("Failed to load orders"); }},
                             [&](const platform::ListState<UnsettledOrder>& s) { return list(s); }),
                         .padding = EdgeInsets::all(0)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerUnsettledPage::createState() const {
  return std::make_unique<SellerUnsettledPageState>();
}

}  // namespace hub::seller_tools
