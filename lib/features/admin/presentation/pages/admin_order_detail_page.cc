/*
 * Shows one marketplace order and lets an administrator override its status or record its payment.
 * The state watches adminOrderPageProvider for the widget's order id, and content() lays out the
 * loaded page: overview, buttons, items and recorded actions. Both changes take the same path:
 * copy the shown order, ask in a dialog, check the viewer's permission, then send through sent(),
 * which reports and reloads. The provider holds the page's data and the state has no fields, so a
 * change becomes visible by invalidating the provider and loading the order again.
 */
#include "features/admin/presentation/pages/admin_order_detail_page.h"

#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/admin/data/admin_market_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_order_page_provider.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/console_send.h"
#include "features/admin/presentation/widgets/order_admin_dialogs.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {
namespace {

using namespace engine;

// Base colour of the overview chips: their tinted background in both themes, and their text in the
// light theme.
constexpr Color kOverviewGreen{0xFF2E7D32};

class AdminOrderDetailPageState final : public platform::ConsumerState<AdminOrderDetailPage> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    // Watching, unlike the read() in order(), makes the page build again when the provider's value
    // changes, which is how reload() reaches the screen.
    const auto& loaded = ref.watch(adminOrderPageProvider(widget().orderId));
    std::string title = "Admin order";
    // Two checks are needed, since a page can load without containing an order. While loading,
    // after a failure without a value, or when no order was found, the title stays "Admin order".
    if (loaded.hasValue() && loaded.value()->order) title = "Order #" + loaded.value()->order->number();
    Node body = widgets::asyncValueView(loaded, {.loadingMessage = "Loading order...", .onRetry = [this] { reload(); }},
                                        [&](const AdminOrderPage& page) { return content(context, page); });
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = std::move(title),
              .leading = widgets::appBarBackButton(context, "/admin/market"),
              .actions = {IconButton({.onPressed = [this] { reload(); }, .icon = "refresh", .tooltip = "Refresh"})}}),
         .body = std::move(body)});
  }

 private:
  std::int64_t id() const { return widget().orderId; }
  // Drops the provider's value for this order; the watch in build then picks up the new load. The
  // app bar button, the retry, the pull to refresh and a successful change all end up here.
  void reload() { ref().invalidate(adminOrderPageProvider(id())); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }
  // Reads the viewer at the moment of the call instead of watching it. The update methods call
  // this after their dialog has closed, so the answer reflects the permissions held then, not
  // those held when the dialog opened.
  bool allowed(ConsoleAction action) { return ConsolePermissions::allows(action, ref().read(consoleViewerProvider)); }
  // The order shown, copied: the provider's value may change while a dialog is open.
  std::optional<AdminOrderDetail> order() {
    const auto loaded = ref().read(adminOrderPageProvider(id()));
    // No value, for instance while loading, gives the same answer as a loaded page without an
    // order, so callers need a single check.
    if (!loaded.hasValue()) return std::nullopt;
    return loaded.value()->order;
  }

  // Runs for a loaded page, whose order may still be absent. That case returns first, because
  // everything after it dereferences page.order.
  Node content(BuildContext& context, const AdminOrderPage& page) {
    if (!page.order) return Center(Text("Order not found"));
    const auto& th = theme::themeOf(context);
    TextStyle heading = th.textTheme.titleMedium;
    heading.fontWeight = 700;
    const AdminOrderDetail& order = *page.order;
    // Both buttons return their update task as the action, and the actionKey of each is made from
    // its own ConsoleAction and this order's id, so the two buttons do not share a key.
    std::vector<Node> children{
        overview(context, order),
        Wrap({.spacing = 8, .runSpacing = 8},
             {FilledButton({.action = [this] { return updateStatus(); },
                            .label = "Update status",
                            .icon = "edit",
                            .actionKey = consoleActionKey(ConsoleAction::OverrideOrderStatus, id())}),
              TonalButton({.action = [this] { return updateSettlement(); },
                           .label = "Payment / settlement",
                           .icon = "payments",
                           .actionKey = consoleActionKey(ConsoleAction::RecordSettlement, id())})}),
        Text("Items", {.style = heading})};
    for (const AdminOrderItem& item : order.items)
      children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile({.title = Text(item.productName, {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                             .subtitle = Text(item.subtitle(), {.maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                             .trailing = Text(item.totalPrice)})}));
    children.push_back(Text("Admin activity", {.style = heading}));
    const Node history = Icon("history", {.color = th.colorScheme.onSurfaceVariant});
    // The placeholder stands in for an empty log; the loop after it then adds nothing, so the
    // heading is followed by either the placeholder or the recorded actions.
    if (page.actions.empty())
      children.push_back(make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
          .child = ListTile({.leading = history, .title = Text("No admin actions recorded yet")})}));
    for (const AdminOrderAction& action : page.actions) {
      // Kept in a local because it is used twice: an empty subtitle becomes an empty Node instead
      // of a blank second line.
      const std::string subtitle = action.subtitle();
      children.push_back(make<widgets::QuorvelCard>(
          widgets::QuorvelCardProps{.child = ListTile({.leading = history,
                                                       .title = Text(action.title()),
                                                       .subtitle = subtitle.empty() ? Node{} : Text(subtitle)})}));
    }
    // The pull gesture waits on refreshed() and not on reload(), which returns before the new data
    // has arrived.
    return Refresh({.onRefresh = [this] { return refreshed(); }},
                   ListView({Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(children))},
                            EdgeInsets::all(16)));
  }

  // The chips are always present, with an empty value when status or payment status is missing,
  // while address, phone and notes get a line only when the order has them.
  Node overview(BuildContext& context, const AdminOrderDetail& order) {
    const auto& th = theme::themeOf(context);
    TextStyle heading = th.textTheme.titleMedium;
    heading.fontWeight = 700;
    TextStyle chipText = th.textTheme.labelMedium;
    // The green itself is too dark to read on the dark theme's surface.
    chipText.color = th.colorScheme.isDark() ? Color(0xFFA5D6A7) : kOverviewGreen;
    chipText.fontWeight = 600;
    // Builds one rounded label, for example "Buyer" and "#42" become "Buyer: #42". It captures
    // locals by reference, which works because it is called only within this method.
    const auto chip = [&](const std::string& label, const std::string& value) {
      return Box({.padding = EdgeInsets::symmetric(10, 6),
                  .color = adminTint(context, kOverviewGreen),
                  .radius = BorderRadius::all(999)},
                 Text(label + ": " + value, {.style = chipText}));
    };
    std::vector<Node> lines{Text("Admin overview", {.style = heading}),
                            Wrap({.spacing = 8, .runSpacing = 8},
                                 {chip("Status", order.status.value_or("")),
                                  chip("Payment", order.paymentStatus.value_or("")), chip("Total", order.totalAmount),
                                  chip("Buyer", "#" + order.buyerId), chip("Seller", "#" + order.sellerId)})};
    if (order.shippingAddress) lines.push_back(Text("Address: " + *order.shippingAddress));
    if (order.shippingPhone) lines.push_back(Text("Phone: " + *order.shippingPhone));
    if (order.notes) lines.push_back(Text("Notes: " + *order.notes));
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 10},
                        std::move(lines)),
        .padding = EdgeInsets::all(16)});
  }

  // Invalidates and then waits for the next value, so the refresh lasts as long as the load. The
  // order matters: waiting first could be satisfied by the value about to be dropped.
  Task<void> refreshed() {
    reload();
    auto waiting = platform::awaitValue(&ref().container(), adminOrderPageProvider(id()));
    try {
      co_await waiting;
    } catch (const Cancelled&) {
      // Cancellation has to travel on so that the coroutine ends. Other errors are dropped here
      // because the watched value already carries them to asyncValueView.
      throw;
    } catch (...) {
    }
  }

  // Failures show their text alone; nothing reloads.
  Task<void> sent(Task<void> request, std::string done) {
    auto sending = sendReported(*this, std::move(request), "");
    // False means the request did not succeed, and the method ends before the success message and
    // the reload. Otherwise the reload brings in the changed order and its log.
    if (!co_await sending) co_return;
    message(done);
    reload();
  }

  // Asks for a status and overrides the order's current one. A missing order, a dismissed dialog
  // or a refused permission each end the task before a request is made.
  Task<void> updateStatus() {
    // The button was built from a loaded order, but a reload may have started since, so the order
    // is looked up again and may be absent.
    const std::optional<AdminOrderDetail> shown = order();
    if (!shown) co_return;
    auto asking = showOrderStatusDialog(context(), {.title = "Update order #" + shown->number(),
                                                    .fieldLabel = "New status",
                                                    .preset = shown->status,
                                                    .confirmLabel = "Save",
                                                    .needsChoice = false});
    const std::optional<std::string> status = co_await asking;
    // The permission check comes after the dialog and directly before the request, with no wait
    // between them in which the viewer could change.
    if (!status || !allowed(ConsoleAction::OverrideOrderStatus)) co_return;
    auto sending = sent(ref().read(marketplace_orders::marketplaceOrdersServiceProvider)->overrideStatus(id(), *status),
                        "Order status updated");
    co_await sending;
  }

  // Follows the same steps as updateStatus, but the dialog returns an AdminSettlement and the
  // request goes to the admin market service, not the marketplace orders service.
  Task<void> updateSettlement() {
    const std::optional<AdminOrderDetail> shown = order();
    if (!shown) co_return;
    // The dialog starts from the copied order's payment status and method; an order without a
    // method starts with an empty text.
    auto asking = showPaymentDialog(context(), {.title = "Payment \u00b7 #" + shown->number(),
                                                .preset = shown->paymentStatus,
                                                .methodLabel = "Payment method",
                                                .methodPreset = shown->paymentMethod.value_or(""),
                                                .referenceLabel = "Reference",
                                                .needsChoice = false});
    const std::optional<AdminSettlement> settlement = co_await asking;
    if (!settlement || !allowed(ConsoleAction::RecordSettlement)) co_return;
    auto sending = sent(ref().read(adminMarketServiceProvider)->settleOrder(id(), *settlement), "Payment updated");
    co_await sending;
  }
};

}  // namespace

std::unique_ptr<StateBase> AdminOrderDetailPage::createState() const {
  return std::make_unique<AdminOrderDetailPageState>();
}

}  // namespace hub::admin
