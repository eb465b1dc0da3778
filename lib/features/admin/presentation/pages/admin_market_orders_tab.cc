/*
 * Lists marketplace orders with a status filter above them and a menu on each card. The notifier
 * of adminOrdersListProvider holds both the filter and the page, so filtering, paging and
 * reloading are all setQuery calls that pass the two together. Menu choices open the order or run
 * a dialog that does its own sending through overrideStatus or settle. A successful change, like
 * coming back from an order's page, ends in a reload with the current filter and page.
 */
#include "features/admin/presentation/pages/admin_market_orders_tab.h"

#include "engine/ui/ui.h"
#include "features/admin/data/admin_market_service.h"
#include "features/admin/domain/console_permissions.h"
#include "features/admin/locations/admin_locations.h"
#include "features/admin/presentation/providers/admin_analytics_provider.h"
#include "features/admin/presentation/providers/admin_console_lists.h"
#include "features/admin/presentation/providers/admin_market_lists.h"
#include "features/admin/presentation/widgets/console_status_controls.h"
#include "features/admin/presentation/widgets/market_admin_cards.h"
#include "features/admin/presentation/widgets/order_admin_dialogs.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/list_state_view.h"

namespace hub::admin {
namespace {

using namespace engine;

class AdminMarketOrdersTabState final : public platform::ConsumerState<AdminMarketOrdersTab> {
 public:
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& shown = ref.watch(adminOrdersListProvider);
    // Read from the notifier after the watch, so each redraw of the list also shows the filter now
    // in force.
    const std::optional<std::string> status = orders().query();
    Node body =
        widgets::listStateView(shown,
                               {.loadingMessage = "Loading orders\u2026",
                                .onRetry = [this] { reload(); },
                                .errorText = [](std::exception_ptr) { return std::string("Failed to load orders"); }},
                               [&](const platform::ListState<AdminOrder>& s) { return list(context, s); });
    // The bar stays over the empty state: "All" can always be chosen again.
    return Column({.crossAxis = CrossAxisAlignment::Stretch},
                  {statusFilterBar(
                       adminOrderStatuses(), status,
                       [this](std::optional<std::string> chosen) { detach(orders().setQuery(std::move(chosen), 1)); }),
                   Expanded(std::move(body))});
  }

 private:
  AdminOrdersList& orders() { return ref().notifier(adminOrdersListProvider); }
  int shownPage() { return std::max(1, ref().read(adminOrdersListProvider).page); }
  // Passes the current filter along, because setQuery takes filter and page together and leaving
  // it out would lose the chosen status. A page of 0, as from "previous" on page 1, becomes 1.
  void goTo(int page) { detach(orders().setQuery(orders().query(), std::max(1, page))); }
  void reload() { goTo(shownPage()); }
  void message(const std::string& text) { showFloatingMessage(context(), {.text = text}); }

  Node list(BuildContext& context, const platform::ListState<AdminOrder>& s) {
    if (s.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "receipt", .title = "No orders found", .message = "Orders will appear here"});
    std::vector<Node> cards;
    for (const AdminOrder& order : s.rows()) {
      const std::int64_t id = order.id.value_or(0);
      Node card = make<OrderAdminCard>(
          OrderAdminCardProps{.order = order,
                              .onTap = [this, id] { detach(openOrder(id)); },
                              .onMenu = [this, order](OrderMenuChoice c) { return menu(c, order); }});
      // Keyed by id, as in order/42, so a card is matched to its order and not to its position.
      // Orders without an id get no key, since they would otherwise share one.
      cards.push_back(order.id ? std::move(card).withKey("order/" + std::to_string(id)) : std::move(card));
    }
    const int page = std::max(1, s.page);
    // Calls setQuery directly because goTo detaches its load, which would leave the refresh
    // gesture nothing to wait for.
    return Refresh({.onRefresh = [this] { return orders().setQuery(orders().query(), shownPage()); }},
                   cardList(std::move(cards), {consolePagerRow(
                                                  page, s.total.value_or(0), [this, page] { goTo(page - 1); },
                                                  [this, page] { goTo(page + 1); })}));
  }

  // The order's console page; the list reloads when it closes.
  Task<void> openOrder(std::int64_t id) {
    auto opening = platform::Router::of(context()).pushAny(adminOrderLocation(id));
    co_await opening;
    reload();
  }

  // The order is taken by value because the coroutine can outlive the card that started it while a
  // dialog or page is open. An order without an id is ignored for every choice.
  Task<void> menu(OrderMenuChoice choice, AdminOrder order) {
    if (!order.id) co_return;
    const std::int64_t id = *order.id;
    switch (choice) {
      case OrderMenuChoice::view: {
        auto opening = openOrder(id);
        co_await opening;
        co_return;
      }
      case OrderMenuChoice::update: {
        // The dialog is handed the sending callback, so the request runs while it is still open
        // and its answer tells whether anything was sent.
        auto asking =
            showUpdateOrderStatusDialog(context(), order, [this, id](std::string s) { return overrideStatus(id, s); });
        const auto sent = co_await asking;
        // Closed without sending: no message, and no needless reload.
        if (!sent) co_return;
        message("Order status updated");
        reload();
        co_return;
      }
      case OrderMenuChoice::settlement: {
        // Same flow as the status update, but the callback sends a settlement.
        auto asking = showSettlementDialog(context(), order, [this, id](AdminSettlement s) { return settle(id, s); });
        const auto sent = co_await asking;
        if (!sent) co_return;
        message("Payment updated");
        reload();
        co_return;
      }
    }
  }

  // Sent from the dialog, which reports a failure and stays open.
  Task<void> overrideStatus(std::int64_t id, std::string status) {
    // Checked just before sending, with the viewer as known at that moment. The call's result
    // isn't used, so a refusal can stop the request only by throwing, which the awaiting dialog
    // then sees.
    requireConsoleAllowed(ConsoleAction::OverrideOrderStatus, ref().read(consoleViewerProvider));
    auto sending = ref().read(marketplace_orders::marketplaceOrdersServiceProvider)->overrideStatus(id, status);
    co_await sending;
  }

  Task<void> settle(std::int64_t id, AdminSettlement settlement) {
    // Settling has its own permission, separate from overriding a status.
    requireConsoleAllowed(ConsoleAction::RecordSettlement, ref().read(consoleViewerProvider));
    // The settlement is moved into the request, so it must not be read after this line.
    auto sending = ref().read(adminMarketServiceProvider)->settleOrder(id, std::move(settlement));
    co_await sending;
  }
};

}  // namespace

std::unique_ptr<StateBase> AdminMarketOrdersTab::createState() const {
  return std::make_unique<AdminMarketOrdersTabState>();
}

}  // namespace hub::admin
