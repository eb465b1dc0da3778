/*
 * Loads the seller's dashboard in one request and lays it out as a scrolling page of counts,
 * weekly figures, shortcuts and buyers worth saving. load() keeps the answer in a single async
 * value, and build() turns that value into a loading view, an error view with a retry, or
 * content(). The small builders below content() share push(), which turns a route into a tap
 * handler, so taps navigate and leave the page's own state alone. The same body serves the
 * embedded form, which is returned without the surrounding scaffold.
 */
#include "features/seller_tools/presentation/pages/seller_command_center_page.h"

#include "core/theme/app_theme_scope.h"
#include "features/accounting/data/accounting_service.h"
#include "features/seller_tools/data/seller_dashboard.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/commerce_nav_tile.h"
#include "shared/widgets/commerce_stat_chip.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/section_header.h"

namespace hub::seller_tools {

using namespace engine;

namespace {

class SellerCommandCenterPageState final : public platform::ConsumerState<SellerCommandCenterPage> {
  // The page's whole state. It starts as loading, so a build that comes before the answer has
  // something valid to show.
  platform::AsyncValue<SellerDashboard> dashboard_ = platform::AsyncValue<SellerDashboard>::loading();

  void initState() override { detach(load()); }

  // Runs at start and again from the retry button. Resetting to loading first takes a previous
  // error off the screen while the new request is under way.
  Task<void> load() {
    setState([this] { dashboard_ = platform::AsyncValue<SellerDashboard>::loading(); });
    // Holds the outcome until the try block is done. The loading value is a placeholder: on the
    // way to the last setState it has been replaced by data or by an error.
    auto next = platform::AsyncValue<SellerDashboard>::loading();
    try {
      auto service = ref().read(accounting::accountingServiceProvider);
      auto asking = service->getSellerDashboard();
      // Parsing happens inside the try as well, so an answer that fromJson rejects by throwing
      // ends in the same error view as a failed request.
      next = platform::AsyncValue<SellerDashboard>::data(SellerDashboard::fromJson(co_await asking));
    } catch (const Cancelled&) {
      // A cancelled load leaves here, before the final setState, so the dashboard is not touched
      // after cancellation.
      throw;
    } catch (...) {
      next = platform::AsyncValue<SellerDashboard>::error(std::current_exception());
    }
    setState([&] { dashboard_ = std::move(next); });
  }

  // Returns a handler instead of navigating. The route is captured by copy because the caller's
  // string is gone by the time of the tap, and the router is looked up at the tap, not during the
  // build. The result of the pushed page is not waited for.
  Callback push(std::string route) {
    return [this, route] { detach(platform::Router::of(context()).pushAny(route)); };
  }

  Node header(std::string title, std::string icon = {}) {
    return make<widgets::SectionHeader>(
        widgets::SectionHeaderProps{.title = std::move(title), .icon = std::move(icon)});
  }

  // With no onTap the chip gets an empty callback. In content() three of the six chips, pending
  // orders, low stock and awaiting approval, are made that way and just show their count.
  Node chip(std::string label, double value, std::string icon, Color color, Callback onTap = {}) {
    return make<widgets::CommerceStatChip>(widgets::CommerceStatChipProps{
        .label = std::move(label), .value = countText(value), .icon = std::move(icon), .color = color, .onTap = onTap});
  }

  // Unlike a chip, a tile needs a route and so has a tap handler in each case. A subtitle of
  // nullopt is passed on as absent rather than as empty text.
  Node tile(std::string title, std::optional<std::string> subtitle, std::string icon, std::string route,
            Color color = 0xFFFF7A00) {
    return make<widgets::CommerceNavTile>(widgets::CommerceNavTileProps{.title = std::move(title),
                                                                        .icon = std::move(icon),
                                                                        .onTap = push(std::move(route)),
                                                                        .subtitle = std::move(subtitle),
                                                                        .color = color});
  }

  Node weekCard(const SellerDashboard& d) {
    std::vector<Node> rows = {
        make<widgets::CommerceMetricRow>(
            widgets::CommerceMetricRowProps{.label = "Orders", .value = countText(d.weekOrderCount)}),
        make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
            .label = "Recorded revenue", .value = sellerMoneyText(d.weekRecordedRevenue), .emphasize = true})};
    // The receivable part appears only for a balance above zero. With a balance of 50 the card has
    // five rows: orders, revenue, divider, balance and the link to the aging report. With 0 or -50
    // it keeps the first two.
    if (d.openArBalance.sign() > 0) {
      rows.push_back(Divider());
      rows.push_back(make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
          .label = "Open AR balance", .value = sellerMoneyText(d.openArBalance), .emphasize = true}));
      rows.push_back(Align(Alignment::centerLeft(),
                           TextButton({.onPressed = push("/accounting/ar/aging"), .label = "View AR aging"})));
    }
    return make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
        .title = "This week",
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(rows)),
        .icon = "calendar_today"});
  }

  // Both buttons carry the same order id to the form they open, so that form can tell which order
  // the buyer came from. For order 42 the routes end in /booking/clients/new?from_order=42 and
  // /crm/leads/new?from_order=42.
  Node buyerCard(const BuyerToSave& buyer) {
    const auto& t = theme::themeOf(context());
    // A copy of the theme's style, so the heavier weight stays with this name and does not reach
    // other text.
    TextStyle name = t.textTheme.titleMedium;
    name.fontWeight = 600;
    const std::string order = buyer.orderId ? std::to_string(*buyer.orderId) : "";
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 6},
                        {Text(buyer.buyerName, {.style = name}), Text(buyer.orderNumber),
                         Wrap({.spacing = 8, .runSpacing = 8},
                              {TonalButton({.onPressed = push("/booking/clients/new?from_order=" + order),
                                            .label = "Save as client"}),
                               OutlinedButton({.onPressed = push("/crm/leads/new?from_order=" + order),
                                               .label = "Add as prospect"})})}),
        .padding = EdgeInsets::all(14),
        .margin = EdgeInsets::ltrb(0, 0, 0, 8)});
  }

  // Builds the page from top to bottom in the order of this list. The dashboard reference is
  // needed only during the call: the tap handlers made here hold their own route strings, so a
  // later load() may replace the dashboard without upsetting them. The unsettled count feeds both
  // a chip and a tile, which therefore agree.
  Node content(const SellerDashboard& d) {
    std::vector<Node> c = {
        make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
            .title = "Seller hub",
            .child =
                Text("Run sales, fulfillment, and settlement in one place. Quorvel does not process buyer payments."),
            .icon = "storefront"}),
        SizedBox(std::nullopt, 16),
        header("At a glance"),
        make<widgets::CommerceStatsRow>(std::vector<Node>{
            chip("Pending orders", d.pendingOrders, "receipt_long", 0xFF1E88E5),
            chip("Not recorded paid", d.unsettledOrders, "payments", waitingColor(d.unsettledOrders),
                 push("/marketplace/seller/unsettled")),
            chip("Low stock", d.lowStockProducts, "inventory_2", 0xFF2E7D32),
            chip("Awaiting approval", d.pendingApprovalProducts, "hourglass_empty",
                 waitingColor(d.pendingApprovalProducts)),
            chip("CRM follow-ups", d.crmFollowUpsDue, "event", 0xFF00897B, push("/crm/follow-ups")),
            chip("In pipeline", d.crmPipelineOpen, "filter_alt", 0xFF00695C, push("/crm/leads?open_only=1"))}),
        SizedBox(std::nullopt, 16),
        weekCard(d),
        SizedBox(std::nullopt, 16),
        header("Listing visibility"),
        make<widgets::QuorvelCard>(
            widgets::QuorvelCardProps{.child = Text(d.boostsLine()), .padding = EdgeInsets::all(14)}),
        SizedBox(std::nullopt, 8),
        tile("Priority listings", std::nullopt, "rocket_launch", "/marketplace/seller/priority-listings", 0xFFF9A825),
        SizedBox(std::nullopt, 16),
        header("Quick actions"),
        tile("Sales orders", "Confirm, fulfill, and settle", "receipt_long", "/marketplace/orders?role=seller"),
        tile("My products", "Listings, stock, and approvals", "inventory_2", "/marketplace?my_products=true"),
        tile("Today's run sheet", "Pickups and deliveries for the day", "route", "/marketplace/seller/run-sheet"),
        tile("Sales CRM", "Prospects, outreach, and follow-ups", "groups", "/crm"),
        tile("Seller inbox", "Orders and chats needing attention", "inbox", "/marketplace/seller/inbox"),
        tile("Unsettled orders", countText(d.unsettledOrders) + " awaiting payment record", "payments",
             "/marketplace/seller/unsettled"),
        tile("Offers", d.offersSubtitle(), "local_offer", "/marketplace/offers?view=seller"),
        tile("Fulfillment & payment methods", "Pickup windows and how buyers pay you", "local_shipping",
             "/marketplace/seller/settings"),
        tile("Accounting", "Books, invoices, and reports", "account_balance", "/accounting"),
        tile("Notify buyers", "Message saved clients", "campaign", "/crm/broadcast")};
    // Spacer, heading and cards are added together, so an empty list leaves no heading with
    // nothing under it.
    if (!d.buyersToSave.empty()) {
      c.push_back(SizedBox(std::nullopt, 16));
      c.push_back(header("Buyers & prospects"));
      for (const auto& buyer : d.buyersToSave) c.push_back(buyerCard(buyer));
    }
    return ListView(std::move(c), EdgeInsets::all(16));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // The body is made before the embedded check, so loading, error and content look the same in
    // both forms. The error text ignores the exception and is fixed, which keeps technical detail
    // off the page.
    Node body = widgets::asyncValueView(
        dashboard_,
        {.loadingMessage = "Loading seller hub…",
         .onRetry = [this] { detach(load()); },
         .errorText = [](std::exception_ptr) { return std::string("Could not load seller hub"); },
         .errorIcon = "error_outline"},
        [&](const SellerDashboard& d) { return content(d); });
    // The embedding page supplies its own frame, so the app bar and its back button to /home are
    // left out here.
    if (widget().embedded) return body;
    return Scaffold(
        {.appBar = AppBar({.titleText = "Seller hub", .leading = widgets::appBarBackButton(context, "/home")}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> SellerCommandCenterPage::createState() const {
  return std::make_unique<SellerCommandCenterPageState>();
}

}  // namespace hub::seller_tools
