/*
 * Takes the buyer through cart review, fulfillment by seller and settlement, then hands one order
 * per seller to the placement notifier. Pickup options, choices, text controllers and payment
 * methods sit in maps keyed by seller id, while the cart stays in its provider. Once the cart has
 * loaded, two background loads fill the maps through setState(), which redraws the steps. Leaving
 * the fulfillment step requires that problem() finds nothing for any seller; the orders are then
 * drafted from the same choices and options. The page learns how the placement ended by listening
 * to its provider.
 */
#include "features/marketplace_orders/presentation/pages/checkout_page.h"

#include <cmath>
#include <map>

#include "core/offline/may_already_be_saved.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "engine/ui/radio_group.h"
#include "engine/ui/ui.h"
#include "features/marketplace/data/marketplace_seller_service.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "features/marketplace_orders/presentation/pages/cart_page.h"
#include "features/marketplace_orders/presentation/providers/checkout_placement_provider.h"
#include "features/marketplace_orders/presentation/widgets/cart_load_view.h"
#include "features/marketplace_orders/presentation/widgets/order_card.h"
#include "platform/intl/number_format.h"
#include "platform/json/number_text.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/commerce_highlight_card.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/loading_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"
#include "shared/widgets/section_header.h"

namespace hub::marketplace_orders {

using namespace engine;

namespace {

// Indexed by `step_`, so the order has to match the three children of the stack in build().
// Another step would also change the 3.0 of the progress bar and the test for the last step.
const char* const kStepNames[] = {"Cart", "Fulfillment", "Settlement"};

}  // namespace

// Gives a whole quantity a decimal, so "2" becomes "2.0" while "2.5" stays. Text with an exponent
// is left alone, since ".0" after it would make no number, and so are infinity and NaN.
std::string reviewQuantityText(double quantity) {
  std::string text = platform::shortestText(quantity);
  if (std::isfinite(quantity) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

namespace {

// The text fields are given pointers to these controllers, so they live in the page's state and
// not in build(), where each redraw would drop what was typed.
struct SellerFields {
  TextEditingController address, phone, notes;
};

using Groups = std::vector<std::pair<std::int64_t, marketplace::CartLines>>;

class CheckoutPageState final : public platform::ConsumerState<CheckoutPage> {
  // Runs from 0 to 2. The bounds are kept by the buttons build() offers: Back from step 1 on,
  // Continue up to step 1.
  int step_ = 0;
  // Stays false until the configuration answers, and also when that request fails; settlement then
  // tells the buyer to pay the farmer directly.
  bool paymentsEnabled_ = false;
  std::map<std::int64_t, std::optional<std::string>> methods_;  // seller → accepted payment methods
  std::map<std::int64_t, PickupOptionsValue> options_;          // seller → the points offered for its lines
  // A seller gets an entry with the first pickup answer or the first edit; until then choice()
  // supplies the defaults.
  std::map<std::int64_t, SellerCheckoutFulfillment> choices_;
  std::map<std::int64_t, std::unique_ptr<SellerFields>> fields_;
  platform::ProviderSubscription cartWatch_;
  platform::ProviderSubscription placementWatch_;
  // Set once, so that later cart changes, which reach the same listener, do not start the loads
  // again.
  bool cartReady_ = false;

  marketplace::CartNotifier& cart() { return ref().notifier(marketplace::cartProvider); }

  void initState() override {
    detach(loadConfig());
    cartWatch_ = ref().listenManual(marketplace::cartProvider, [this](const auto&, const auto&) { whenCartLoaded(); });
    placementWatch_ = ref().listenManual(
        checkoutPlacementProvider, [this](const auto& before, const auto& now) { placementChanged(before, now); });
    // Both listeners are in place before the load is asked for, so its end cannot be missed. The
    // direct call after it covers a cart that was loaded before the page opened, for which no
    // change would be reported.
    cart().ensureLoaded();
    whenCartLoaded();
  }

  // The cart is read from the server once per user; a checkout opened
  // before that answer waits for it rather than finding no sellers.
  void whenCartLoaded() {
    if (cartReady_ || !mounted() || !cart().loaded()) return;
    cartReady_ = true;
    // The two loads run independently, so slow pickup options do not hold back the payment
    // methods.
    detach(loadEveryPickupOption());
    detach(loadPaymentMethods());
  }

  // Asks for one seller at a time. Until its turn comes, a seller has no entry in `options_` and
  // options() reports it as loading.
  Task<void> loadEveryPickupOption() {
    for (const auto& [seller, lines] : cart().itemsBySeller()) {
      auto loading = loadPickupOptions(seller, productsOf(lines));
      co_await loading;
    }
  }

  static std::vector<std::int64_t> productsOf(const marketplace::CartLines& lines) {
    std::vector<std::int64_t> products;
    for (const auto& l : lines) products.push_back(l.productId);
    return products;
  }

  // The product list is taken by value because it must last across the wait. Data and error both
  // end up in `next`, so a single setState() below stores either outcome and the page leaves the
  // loading state in both cases.
  Task<void> loadPickupOptions(std::int64_t seller, std::vector<std::int64_t> products) {
    PickupOptionsValue next = PickupOptionsValue::loading();
    try {
      auto service = ref().read(marketplace::marketplaceSellerServiceProvider);
      auto asking = service->getCheckoutPickupOptions(seller, std::move(products));
      next = PickupOptionsValue::data(co_await asking);
    } catch (const Cancelled&) {
      // Cancellation is passed on; caught by the handler below, it would be stored as a failed
      // request and offered for retry.
      throw;
    } catch (...) {
      next = PickupOptionsValue::error(std::current_exception());
    }
    setState([&] {
      // The choice is worked out before `next` is moved into the map, as it reads the points from
      // it. An answer whose first point has id 7 selects pickup at 7, and one without points
      // selects delivery. After an error the choice is left as it was.
      if (next.value()) choices_[seller] = choice(seller).offered(*next.value());
      options_.insert_or_assign(seller, std::move(next));
    });
  }

  // Takes the seller's products from the cart as it is now, not from the first request. Putting
  // the loading value in place first swaps the Retry button for the progress bar, so the same
  // request is not started twice from it.
  void retryOptions(std::int64_t seller) {
    std::vector<std::int64_t> products;
    for (const auto& [id, lines] : cart().itemsBySeller())
      if (id == seller) products = productsOf(lines);
    setState([&] { options_.insert_or_assign(seller, PickupOptionsValue::loading()); });
    detach(loadPickupOptions(seller, std::move(products)));
  }

  // A failure is swallowed on purpose of the flow: checkout works without the configuration, and
  // `paymentsEnabled_` simply keeps its false.
  Task<void> loadConfig() {
    try {
      auto service = ref().read(marketplaceOrdersServiceProvider);
      auto asking = service->getMarketplaceConfig();
      const MarketplaceConfig config = co_await asking;
      setState([&] { paymentsEnabled_ = config.paymentsEnabled; });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
    }
  }

  // Every seller's own accepted methods, each shown under that seller.
  Task<void> loadPaymentMethods() {
    // Sellers are asked in turn, and a failure for one leaves its text at none and moves on to the
    // next. settlementStep() leaves such a seller out instead of showing an error.
    for (const auto& [seller, lines] : cart().itemsBySeller()) {
      std::optional<std::string> text;
      try {
        auto service = ref().read(marketplace::marketplaceSellerServiceProvider);
        auto asking = service->getSellerFulfillment(seller);
        text = (co_await asking).paymentMethodsText;
      } catch (const Cancelled&) {
        throw;
      } catch (...) {
      }
      setState([&] { methods_[seller] = text; });
    }
  }

  // A seller with no entry counts as loading, which makes problem() stop Continue without a
  // message. The static value gives the returned reference something lasting to point to.
  const PickupOptionsValue& options(std::int64_t seller) {
    static const PickupOptionsValue loading = PickupOptionsValue::loading();
    auto it = options_.find(seller);
    return it == options_.end() ? loading : it->second;
  }

  // The default is a pickup with no point chosen, which problem() does not let through. Since the
  // result is a const reference, handlers copy it, alter the copy and hand that to change().
  const SellerCheckoutFulfillment& choice(std::int64_t seller) {
    static const SellerCheckoutFulfillment placeholder;
    auto it = choices_.find(seller);
    return it == choices_.end() ? placeholder : it->second;
  }

  void change(std::int64_t seller, SellerCheckoutFulfillment next) {
    setState([&] { choices_[seller] = std::move(next); });
  }

  // Creates a seller's controllers on first use and fills them from the choice once. From then on
  // text goes one way, from the field through its change handler into the choice, so a redraw does
  // not reset what is being typed.
  SellerFields& fields(std::int64_t seller) {
    auto& f = fields_[seller];
    if (!f) {
      f = std::make_unique<SellerFields>();
      const auto& c = choice(seller);
      f->address.setText(c.shippingAddress);
      f->phone.setText(c.shippingPhone);
      f->notes.setText(c.notes);
    }
    return *f;
  }

  // Stops at the first seller with a problem, so the buyer sees one message at a time. An empty
  // problem means the options are still loading: the step is held, but nothing is shown.
  bool validateFulfillment() {
    for (const auto& [seller, lines] : cart().itemsBySeller()) {
      auto problem = choice(seller).problem(lines.front().sellerName, options(seller));
      if (!problem) continue;
      if (!problem->empty()) showFloatingMessage(context(), {.text = *problem});
      return false;
    }
    return true;
  }

  // Just the fulfillment step is checked on the way out. The increment has no upper bound of its
  // own and relies on build() replacing Continue with "Place order" on the last step.
  void nextStep() {
    if (step_ == 1 && !validateFulfillment()) return;
    setState([this] { ++step_; });
  }

  void prevStep() {
    if (step_ > 0) setState([this] { --step_; });
  }

  // The placement runs in the feature's notifier, so leaving the page does
  // not cut it; the page only shows how it ends while it is open.
  // "Place order"'s action: the page shows "Placing order..." in its place
  // from the moment the notifier starts.
  Task<void> submitOrder() {
    // Every draft is built before the notifier is called, so all the orders reflect the cart and
    // choices at the moment of the press.
    std::vector<SellerOrder> orders;
    for (const auto& [seller, lines] : cart().itemsBySeller())
      orders.push_back({choice(seller).draft(seller, lines, options(seller)), lines.front().sellerName});
    if (orders.empty()) co_return;
    // Handed over without waiting, so this task ends at once; the outcome comes back through
    // placementChanged().
    detach(ref().notifier(checkoutPlacementProvider).place(std::move(orders)));
  }

  // Acts just when `placing` goes from true to false. A change during the placement, such as
  // `checking` being set, has true on both sides and is passed over, as is a first report with no
  // earlier value. If the placement ended with neither full success nor a failure text, nothing is
  // shown.
  void placementChanged(const std::optional<CheckoutPlacement>& before, const CheckoutPlacement& now) {
    if (!before || !before->placing || now.placing || !mounted()) return;
    if (now.placedAll) {
      showFloatingMessage(context(), {.text = "Order(s) placed successfully!"});
      platform::Router::of(context()).go("/marketplace/orders");
    } else if (now.failure) {
      showFloatingMessage(context(), {.text = *now.failure});
    }
  }

  // Takes the style by value, so the weight is changed on a copy and the theme's own style stays
  // as it is.
  static TextStyle bold(TextStyle style) {
    style.fontWeight = 700;
    return style;
  }

  static Node card(Node child, std::optional<Color> color = std::nullopt) {
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = std::move(child),
                                                                .padding = EdgeInsets::all(14),
                                                                .margin = EdgeInsets::ltrb(0, 0, 0, 12),
                                                                .color = color});
  }

  // A step's blocks, scrolled, each as wide as the page.
  static Node stepBody(std::vector<Node> blocks) {
    return ScrollView(
        Padding(EdgeInsets::all(16),
                Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min}, std::move(blocks))));
  }

  static Node column(std::vector<Node> children, double spacing = 8) {
    return Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = spacing},
                  std::move(children));
  }

  // Relies on each group having at least one line, as the seller's name is read from the first.
  // Subtotals are summed from the group, while the order total comes from the notifier.
  Node reviewStep(BuildContext& context, const Groups& groups) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> out = {
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Review cart", .icon = "shopping_cart"})};
    for (const auto& [seller, lines] : groups) {
      std::vector<Node> rows = {
          Row({.spacing = 8},
              {Icon("store", {.size = 18}), Text(lines.front().sellerName, {.style = bold(t.textTheme.titleSmall)})})};
      for (const auto& l : lines) {
        rows.push_back(
            Row({.spacing = 12}, {Expanded(Text(l.productName + " × " + reviewQuantityText(l.quantity) + " " + l.unit)),
                                  Text(l.lineAmount().fixed(2))}));
      }
      rows.push_back(Divider());
      rows.push_back(make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
          .label = "Subtotal", .value = cartMoney(marketplace::linesTotal(lines)), .emphasize = true}));
      out.push_back(card(column(std::move(rows))));
    }
    out.push_back(card(make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                           .label = "Order total", .value = cartMoney(cart().totalAmount()), .emphasize = true}),
                       t.colorScheme.primary.withOpacity(0.08)));
    return stepBody(std::move(out));
  }

  // The references to the choice and options are for drawing now. Handlers capture the seller id
  // instead and look the choice up again when they run; a copy taken here would undo edits made to
  // other fields since the last build.
  Node sellerForm(BuildContext& context, std::int64_t seller, const std::string& name) {
    const auto& t = theme::themeOf(context);
    const SellerCheckoutFulfillment& c = choice(seller);
    auto& f = fields(seller);
    std::vector<Node> rows = {Text(name, {.style = bold(t.textTheme.titleMedium)})};
    rows.push_back(
        Segmented({.segments = {{.label = "Pickup", .icon = "store"}, {.label = "Delivery", .icon = "local_shipping"}},
                   .selected = {c.fulfillmentType == "pickup" ? 0 : 1},
                   .onChanged = [this, seller](std::vector<int> picked) {
                     // With nothing picked the choice stays as it was, and front() would have no
                     // element to read. Index 0 is Pickup and 1 is Delivery, following the order
                     // of the segments above.
                     if (picked.empty()) return;
                     auto next = choice(seller);
                     next.fulfillmentType = picked.front() == 0 ? "pickup" : "delivery";
                     change(seller, std::move(next));
                   }}));
    const PickupOptionsValue& offered = options(seller);
    // Stands in when there is no answer, so the code below can test for an empty list without
    // asking again whether a value exists.
    const std::vector<PickupLocation> noLocations;
    const auto& locations = offered.value() ? offered.value()->locations : noLocations;
    // Shown for delivery as well as pickup, since it belongs to the seller's answer and not to the
    // type chosen.
    if (offered.value() && offered.value()->message) {
      TextStyle small = t.textTheme.bodySmall;
      small.color = t.colorScheme.error;
      rows.push_back(Text(*offered.value()->message, {.style = small}));
    }
    if (c.fulfillmentType == "pickup") {
      // Loading is tested first because the list is empty then too, and the text about no shared
      // pickup point would appear too early. Retry is added after a failed request but not after
      // an answer that lists no points.
      if (offered.isLoading()) {
        rows.push_back(LinearProgress());
      } else if (locations.empty()) {
        rows.push_back(Text(kNoSharedPickupPoint));
        if (offered.hasError())
          rows.push_back(
              Align(Alignment::centerLeft(),
                    OutlinedButton(
                        {.onPressed = [this, seller] { retryOptions(seller); }, .label = "Retry", .icon = "refresh"})));
      } else {
        rows.push_back(Text("Pickup location *", {.style = bold(t.textTheme.bodyMedium)}));
        std::vector<Node> options;
        for (const auto& l : locations) {
          const auto id = l.id;
          // A point without an id is left out: the radio and the order both name a point by its
          // id.
          if (!id) continue;
          const std::string label = l.label.value_or("Location");
          const std::string address = l.address.value_or("");
          // The location's label is the radio's own; its address stands under it.
          options.push_back(
              column({RadioOf<std::int64_t>(
                          *id, c.pickupLocationId,
                          [this, seller](std::int64_t picked) {
                            // Choosing a point changes the id alone; the type and the typed texts
                            // are carried over in the copy.
                            auto next = choice(seller);
                            next.pickupLocationId = picked;
                            change(seller, std::move(next));
                          },
                          label),
                      Padding(EdgeInsets::ltrb(24, 0, 0, 0), Text(address, {.style = t.textTheme.bodySmall}))},
                     0));
        }
        rows.push_back(make<RadioGroup>(column(std::move(options), 10)));
      }
    } else {
      // Drawn for delivery alone, but the controller stays in `fields_`, so an address typed
      // earlier is back when the buyer switches to pickup and returns.
      rows.push_back(TextField({.controller = &f.address,
                                .label = "Your delivery address *",
                                .multiline = true,
                                .minLines = 3,
                                .maxLines = 3,
                                .onChanged = [this, seller](const std::string& text) {
                                  auto next = choice(seller);
                                  next.shippingAddress = text;
                                  change(seller, std::move(next));
                                }}));
      rows.push_back(Text("The farmer will be notified and can add a delivery fee to your order.",
                          {.style = t.textTheme.bodySmall}));
    }
    rows.push_back(TextField({.controller = &f.phone,
                              .label = "Phone",
                              .keyboard = KeyboardType::Phone,
                              .onChanged = [this, seller](const std::string& text) {
                                auto next = choice(seller);
                                next.shippingPhone = text;
                                change(seller, std::move(next));
                              }}));
    rows.push_back(TextField({.controller = &f.notes,
                              .label = "Notes for seller",
                              .multiline = true,
                              .minLines = 2,
                              .maxLines = 2,
                              .onChanged = [this, seller](const std::string& text) {
                                auto next = choice(seller);
                                next.notes = text;
                                change(seller, std::move(next));
                              }}));
    return card(column(std::move(rows), 10));
  }

  // Builds one form per seller, matching the one order per seller that submitOrder() makes.
  Node fulfillmentStep(BuildContext& context, const Groups& groups) {
    std::vector<Node> out = {
        make<widgets::SectionHeader>(
            widgets::SectionHeaderProps{.title = "Fulfillment by seller", .icon = "local_shipping"}),
        Padding(EdgeInsets::ltrb(0, 0, 0, 12),
                Text("Your cart has items from " + std::to_string(groups.size()) +
                     " seller(s). Choose pickup or delivery for each — you will receive separate orders."))};
    for (const auto& [seller, lines] : groups) out.push_back(sellerForm(context, seller, lines.front().sellerName));
    return stepBody(std::move(out));
  }

  Node settlementStep(BuildContext& context, const Groups& groups) {
    const auto& t = theme::themeOf(context);
    std::vector<Node> out = {
        make<widgets::SectionHeader>(widgets::SectionHeaderProps{.title = "Settlement", .icon = "payments"})};
    if (paymentsEnabled_) {
      out.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
          .title = "Payment settlement",
          .child = Text("In-app payment processing is not connected yet. Place the order now, then settle directly "
                        "with the farmer using their accepted methods."),
          .icon = "credit_card"}));
    } else {
      std::vector<Node> body = {
          Text("You pay the farmer directly (cash, mobile money, bank transfer). Quorvel does not process payments.")};
      for (const auto& [seller, lines] : groups) {
        auto it = methods_.find(seller);
        // Covers a seller not yet answered for, one whose request failed and one with blank
        // methods; a heading with nothing under it would be drawn otherwise.
        if (it == methods_.end() || !it->second || it->second->empty()) continue;
        body.push_back(column({Text(lines.front().sellerName, {.style = bold(t.textTheme.bodyMedium)}),
                               Text("Farmer accepts"), Text(*it->second, {.style = bold(t.textTheme.bodyMedium)})},
                              2));
      }
      out.push_back(make<widgets::CommerceHighlightCard>(widgets::CommerceHighlightCardProps{
          .title = "Pay the farmer directly", .child = column(std::move(body)), .icon = "info"}));
    }
    out.push_back(Padding(EdgeInsets::ltrb(0, 12, 0, 0),
                          Text("After placing your order, the farmer will confirm fulfillment. Arrange payment using "
                               "the methods above.",
                               {.style = t.textTheme.bodySmall})));
    return stepBody(std::move(out));
  }

  // Settles what to show in a fixed order: cart not loaded, cart empty, placement running, then
  // the steps. Watching both the cart and the placement makes a change in either redraw the page.
  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& lines = ref.watch(marketplace::cartProvider);
    const CheckoutPlacement& placement = ref.watch(checkoutPlacementProvider);
    // A running placement overrides this check and the next one. If the cart empties or reloads
    // meanwhile, the buyer still sees the progress of the order rather than an empty cart.
    if (auto waiting = cartNotLoadedBody(cart()); waiting && !placement.placing)
      return Scaffold({.appBar = AppBar({.titleText = "Checkout"}), .body = std::move(*waiting)});
    if (lines.empty() && !placement.placing)
      return Scaffold(
          {.appBar = AppBar({.titleText = "Checkout"}),
           .body = Center(
               Column({.mainAxis = MainAxisAlignment::Center, .size = MainAxisSize::Min, .spacing = 12},
                      {Icon("shopping_cart", {.size = 64}), Text("Your cart is empty"),
                       ElevatedButton({.onPressed = [&context] { platform::Router::of(context).go("/marketplace"); },
                                       .label = "Browse Products"})}))});
    const std::string title = std::string("Checkout · ") + kStepNames[step_];
    // The steps and buttons are absent while orders are being placed, so "Place order" cannot be
    // pressed again from this page.
    if (placement.placing)
      return Scaffold({.appBar = AppBar({.titleText = title}),
                       .body = make<widgets::LoadingWidget>(widgets::LoadingWidgetProps{
                           .message = placement.checking ? offline::kMayAlreadyBeSaved : "Placing order..."})});
    // Grouped once per build, so the three steps work from the same sellers and lines.
    const Groups groups = cart().itemsBySeller();
    std::vector<Node> buttons;
    if (step_ > 0) buttons.push_back(OutlinedButton({.onPressed = [this] { prevStep(); }, .label = "Back"}));
    buttons.push_back(Spacer());
    // The last step passes the task itself as the button's action, while Continue is a plain
    // handler with nothing to wait for.
    buttons.push_back(step_ == 2 ? FilledButton({.action = [this] { return submitOrder(); }, .label = "Place order"})
                                 : FilledButton({.onPressed = [this] { nextStep(); }, .label = "Continue"}));
    // All three steps are built each time, though one is shown, so the sellers' controllers exist
    // from the first step on. The bar shows 1/3, 2/3 and then 1; dividing by 3.0 matters, as
    // integer division would give 0 for the first two.
    return Scaffold({.appBar = AppBar({.titleText = title}),
                     .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
                         .child = Column({.crossAxis = CrossAxisAlignment::Stretch},
                                         {LinearProgress((step_ + 1) / 3.0),
                                          // Each step fills the page (as wide as it), only the current one shown.
                                          Expanded(Stack({.fit = StackFit::Expand, .index = step_},
                                                         {reviewStep(context, groups), fulfillmentStep(context, groups),
                                                          settlementStep(context, groups)})),
                                          Padding(EdgeInsets::all(16), Row(std::move(buttons)))}),
                         .padding = EdgeInsets::all(0)})});
  }
};

}  // namespace

std::unique_ptr<StateBase> CheckoutPage::createState() const { return std::make_unique<CheckoutPageState>(); }

}  // namespace hub::marketplace_orders
