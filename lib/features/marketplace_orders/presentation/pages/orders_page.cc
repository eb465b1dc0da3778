/*
 * Shows the signed-in user's orders under status tabs and, in dual mode, under a Sales and
 * Purchases pair too. The tab indexes are the page's own state, and query() turns them into a role
 * and a status filter. Tab taps, pull to refresh and Retry go through loadOrders() to the orders
 * notifier, while build() watches the same provider to draw the spinner, the error or the cards.
 */
#include "features/marketplace_orders/presentation/pages/orders_page.h"

#include "core/session/auth_provider.h"
#include "engine/ui/ui.h"
#include "features/marketplace/data/marketplace_paths.h"
#include "features/marketplace_orders/data/orders_list_provider.h"
#include "features/marketplace_orders/presentation/widgets/order_card.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/async_value_view.h"
#include "shared/widgets/empty_state_widget.h"

namespace hub::marketplace_orders {

using namespace engine;

namespace {

// Indexed by statusIndex_, so the order must match the status tabs in build(): 0 is All, where
// null means no filter, and 2 asks for "processing".
const char* const kStatuses[] = {nullptr, "pending", "processing", "delivered"};

class OrdersPageState final : public platform::ConsumerState<OrdersPage> {
  TabController statusTabs_{4, 0};
  TabController roleTabs_{2, 0};
  int statusIndex_ = 0;
  int roleIndex_ = 0;
  platform::ProviderSubscription keepOrders_;  // the list lives as long as the page

  // True only when the page was given no role and the user is a farmer or farm employee; false
  // with nobody signed in.
  bool dualMode() {
    if (widget().role) return false;
    const auto& user = ref().read(authProvider).user;
    return user && (user->role == "farmer" || user->role == "farm_employee");
  }

  // A role given to the page wins over the tabs. In dual mode roleIndex_ 1 asks as "buyer";
  // outside it the query carries no role.
  std::optional<std::string> apiRole() {
    if (widget().role) return widget().role;
    if (dualMode()) return std::string(roleIndex_ == 0 ? "seller" : "buyer");
    return std::nullopt;
  }

  std::string title() {
    if (dualMode()) return "Orders";
    return widget().role == std::optional<std::string>("seller") ? "Sales" : "My Orders";
  }

  // The key must be the same here, in initState() and in build(), or a load would fill another
  // list than the one shown.
  OrdersList& orders() { return ref().notifier(ordersListProvider(widget().role.value_or(""))); }

  OrdersQuery query() {
    OrdersQuery q{.role = apiRole()};
    if (kStatuses[statusIndex_]) q.status = kStatuses[statusIndex_];
    return q;
  }

  void initState() override {
    keepOrders_ = ref().listenManual(ordersListProvider(widget().role.value_or("")), [](const auto&, const auto&) {});
    orders().open(query());
  }

  // Every load, a refresh too, shows the spinner alone; the newest decides.
  Task<void> loadOrders() { return orders().setQuery(query()); }

  // The card builder keeps its own share of the vector, because it runs as the list scrolls, after
  // this call has returned.
  Node list(const std::shared_ptr<const std::vector<OrderSummary>>& shown) {
    const std::vector<OrderSummary>& orders = *shown;
    if (orders.empty())
      return make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
          .icon = "receipt", .title = "No orders found", .message = "Your orders will appear here"});
    // The list is not paged: only the cards near the viewport are built.
    auto card = [this, shown](BuildContext& context, int index) -> Node {
      if (index < 0 || size_t(index) >= shown->size()) return SizedBox(0, 0);
      const OrderSummary& order = (*shown)[size_t(index)];
      const auto id = order.id;
      return orderCard(context, order,
                       id ? Callback([this, id] {
                         detach(platform::Router::of(this->context()).pushAny(marketplace::paths::orderRoute(*id)));
                       })
                          : Callback());
    };
    return Refresh({.onRefresh = [this] { return loadOrders(); }},
                   ListBuilder({.padding = EdgeInsets::all(16), .itemCount = int(orders.size()), .itemBuilder = card}));
  }

  // Watches authProvider though the value is dropped: dualMode() only reads it, so the watch is
  // what rebuilds the tabs when the user changes.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    (void)ref.watch(authProvider);
    const auto& shown = ref.watch(ordersListProvider(widget().role.value_or("")));
    using Shown = platform::AsyncValue<bool>;
    // Loading is tested first, so a reload hides old cards and an old error. Page 0 with neither
    // counts as not loaded yet and shows the spinner, not the empty state.
    const Shown value = shown.loading     ? Shown::loading()
                        : shown.error     ? Shown::error(shown.error)
                        : shown.page == 0 ? Shown::loading()
                                          : Shown::data(true);
    std::vector<Node> bars;
    if (dualMode())
      bars.push_back(TabBar(
          {.controller = &roleTabs_, .tabs = {{.label = "Sales"}, {.label = "Purchases"}}, .onTap = [this](int i) {
             // Tapping the current role tab does nothing, while a status tab reloads even when
             // tapped again. The status filter survives a role change: Pending, then Purchases,
             // asks for the buyer's pending orders.
             if (i == roleIndex_) return;
             roleIndex_ = i;
             detach(loadOrders());
           }}));
    bars.push_back(
        TabBar({.controller = &statusTabs_,
                .tabs = {{.label = "All"}, {.label = "Pending"}, {.label = "Processing"}, {.label = "Delivered"}},
                .onTap = [this](int i) {
                  statusIndex_ = i;
                  detach(loadOrders());
                }}));
    Node body =
        widgets::asyncValueView(value,
                                {.loadingMessage = "Loading orders…",
                                 .onRetry = [this] { detach(loadOrders()); },
                                 .errorText = [](std::exception_ptr) { return std::string("Failed to load orders"); },
                                 .errorIcon = "error_outline"},
                                [&](bool) { return list(shown.shared); });
    return Scaffold(
        {.appBar = AppBar({.titleText = title(), .bottom = Column({.size = MainAxisSize::Min}, std::move(bars))}),
         .body = std::move(body)});
  }
};

}  // namespace

std::unique_ptr<StateBase> OrdersPage::createState() const { return std::make_unique<OrdersPageState>(); }

}  // namespace hub::marketplace_orders
