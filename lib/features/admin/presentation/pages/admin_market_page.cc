/*
 * Hosts the products and orders tabs and opens both of their lists. The start value, built from
 * the route by adminMarketStartFor, picks the first tab and each list's initial status. The page,
 * not the tabs, holds the list subscriptions, so both lists last as long as the page does; the
 * tabs only watch and query them.
 */
#include "features/admin/presentation/pages/admin_market_page.h"

#include <algorithm>

#include "core/session/auth_provider.h"
#include "engine/ui/ui.h"
#include "features/admin/presentation/pages/admin_market_orders_tab.h"
#include "features/admin/presentation/pages/admin_market_products_tab.h"
#include "features/admin/presentation/providers/admin_market_lists.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"

namespace hub::admin {
namespace {

using namespace engine;

class AdminMarketPageState final : public platform::ConsumerState<AdminMarketPage> {
 public:
  void initState() override {
    // Clamped to the two existing tabs: -1 becomes 0 and 5 becomes 1.
    tabs_.setIndex(std::clamp(widget().start.tab, 0, 1));
    // Both lists are subscribed to before openBoth touches them. The listeners do nothing, as the
    // tabs redraw through their own watches.
    keepProducts_ = ref().listenManual(adminProductsListProvider, [](const auto&, const auto&) {});
    keepOrders_ = ref().listenManual(adminOrdersListProvider, [](const auto&, const auto&) {});
    openBoth();
    // Another user signing in resets the lists: they load again for them.
    keepSession_ = ref().listenManual(authProvider, [this](const auto&, const AuthState&) { openBoth(); });
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    ref.watch(authProvider);
    return Scaffold(
        {.appBar = AppBar(
             {.titleText = "Market Control",
              .leading = widgets::appBarBackButton(context, "/admin"),
              .actions = {IconButton({.onPressed = [this] { platform::Router::of(this->context()).go("/admin"); },
                                      .icon = "home",
                                      .tooltip = "Admin Home"})},
              .bottom = TabBar(
                  {.controller = &tabs_,
                   .tabs = {{.label = "Products", .icon = "inventory"}, {.label = "Orders", .icon = "receipt"}}})}),
         .body = TabView({.controller = &tabs_,
                          .children = {make<AdminMarketProductsTab>(), make<AdminMarketOrdersTab>()},
                          .keepAlive = true})});
  }

 private:
  // Passes the start statuses each time, so after a session change the lists open with the route's
  // filters and not with those picked since.
  void openBoth() {
    ref().notifier(adminProductsListProvider).open(widget().start.productStatus);
    ref().notifier(adminOrdersListProvider).open(widget().start.orderStatus);
  }

  TabController tabs_{2, 0};
  platform::ProviderSubscription keepProducts_, keepOrders_, keepSession_;
};

}  // namespace

AdminMarketStart adminMarketStartFor(const std::optional<std::string>& tab, const std::optional<std::string>& status) {
  // An absent tab compares unequal to "orders" and falls through to products. With tab "orders"
  // and status "x", orderStatus is "x" and productStatus stays empty.
  if (tab == "orders") return {.tab = 1, .orderStatus = status};
  return {.tab = 0, .productStatus = status};
}

std::unique_ptr<StateBase> AdminMarketPage::createState() const { return std::make_unique<AdminMarketPageState>(); }

}  // namespace hub::admin
