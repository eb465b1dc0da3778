/*
 * Shows the shared cart as one card per seller, with a stepper and a remove button on each line
 * and the order total in a bar below. Data flows one way: build() watches the cart provider and
 * draws from it, while the buttons call the cart's notifier, whose change brings a new build.
 * Before any card is drawn, build() rules out a cart that is not loaded and then one that is
 * empty. The free functions at the top hold the money and quantity rules apart from the widgets.
 */
#include "features/marketplace_orders/presentation/pages/cart_page.h"

#include <cmath>

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "engine/ui/ui.h"
#include "features/marketplace/data/providers/cart_provider.h"
#include "features/marketplace_orders/presentation/widgets/cart_load_view.h"
#include "platform/intl/number_format.h"
#include "platform/routing/router.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/commerce_metric_row.h"
#include "shared/widgets/empty_state_widget.h"
#include "shared/widgets/quorvel_card.h"
#include "shared/widgets/quorvel_page_padding.h"

namespace hub::marketplace_orders {

using namespace engine;

std::string cartMoney(const DecimalAmount& amount) { return amount.fixed(2) + " MWK"; }

std::string cartQuantityText(double quantity) {
  return platform::formatFixed(quantity, quantity == std::floor(quantity) ? 0 : 1);
}

// The step is a whole 1 and does not stop part way at the minimum: with a minimum of 5, a quantity
// of 6 becomes 5, but 5.5 stays 5.5 because 4.5 would be too low.
double quantityAfterMinus(double quantity, double minimum) { return quantity - 1 >= minimum ? quantity - 1 : quantity; }

namespace {

constexpr Color kErrorRed{0xFFC62828};

// Has the same 52 by 52 box and corner radius as the product picture, so a row keeps its layout
// while the picture loads or when it fails.
Node placeholderIcon(BuildContext& context) {
  const auto& s = theme::themeOf(context).colorScheme;
  return Box({.width = 52,
              .height = 52,
              .alignment = Alignment::center(),
              .color = s.primary.withOpacity(0.078),
              .radius = BorderRadius::all(8)},
             Icon("image", {.color = s.primary}));
}

// Draws one cart line and knows nothing of the cart itself: the new quantity and the removal go
// out through the two callbacks, which sellerCard() ties to the product.
Node cartItemTile(BuildContext& context, const marketplace::CartItem& item, std::function<void(double)> onQuantity,
                  Callback onRemove) {
  const auto& t = theme::themeOf(context);
  Node picture = placeholderIcon(context);
  // The placeholder already in `picture` stays when the item has no usable image address.
  if (auto url = AppConfig::resolveImageUrl(item.imageUrl); url && !url->empty())
    picture = Image(ImageSource::url(*url), {.width = 52,
                                             .height = 52,
                                             .fit = BoxFit::Cover,
                                             .radius = BorderRadius::all(8),
                                             .placeholder = placeholderIcon(context),
                                             .error = placeholderIcon(context)});
  TextStyle bold = t.textTheme.bodyLarge;
  bold.fontWeight = 700;
  // Copied out of the item because the button handlers run after this function has returned. They
  // pass on the full new quantity, not a difference: from 2, plus sends 3.
  const double quantity = item.quantity, minimum = item.minOrderQuantity;
  Node stepper = Row({.spacing = 4}, {IconButton({.onPressed =
                                                      [onQuantity, quantity, minimum] {
                                                        // At the minimum the result equals the current
                                                        // quantity, and the cart is then left alone instead
                                                        // of being given an update that changes nothing.
                                                        const double next = quantityAfterMinus(quantity, minimum);
                                                        if (next != quantity) onQuantity(next);
                                                      },
                                                  .icon = "remove",
                                                  .tooltip = "Decrease quantity"}),
                                      Text(cartQuantityText(quantity)),
                                      IconButton({.onPressed = [onQuantity, quantity] { onQuantity(quantity + 1); },
                                                  .icon = "add",
                                                  .tooltip = "Increase quantity"})});
  return Padding(
      EdgeInsets::symmetric(0, 8),
      Row({.spacing = 12},
          {std::move(picture),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 2},
                           {Text(item.productName, {.style = bold}),
                            Text(item.pricePerUnit.fixed(2) + " / " + item.unit, {.style = t.textTheme.bodySmall}),
                            std::move(stepper)})),
           IconButton({.onPressed = std::move(onRemove),
                       .icon = "delete",
                       .tooltip = "Remove " + item.productName,
                       .style = {.foreground = kErrorRed}})}));
}

// Has no fields, so there is no second copy of the cart to keep in step with the provider.
class CartPageState final : public platform::ConsumerState<CartPage> {
  marketplace::CartNotifier& cart() { return ref().notifier(marketplace::cartProvider); }

  // Asks for the cart as the page opens, since the buyer may arrive here before anything else has
  // loaded it.
  void initState() override { cart().ensureLoaded(); }

  Node empty(BuildContext& context) {
    return Scaffold(
        {.appBar = AppBar({.titleText = "Shopping Cart"}),
         .body = make<widgets::EmptyStateWidget>(widgets::EmptyStateWidgetProps{
             .icon = "shopping_cart",
             .title = "Your cart is empty",
             .message = "Add products from the marketplace to get started",
             .action = FilledButton({.onPressed = [&context] { platform::Router::of(context).go("/marketplace"); },
                                     .label = "Browse products",
                                     .icon = "shopping_bag"})})});
  }

  // Needs at least one line, because the seller's name is taken from the first. The subtotal
  // covers just the lines passed in, unlike the total in the bottom bar, which comes from the
  // notifier.
  Node sellerCard(BuildContext& context, const marketplace::CartLines& lines) {
    const auto& t = theme::themeOf(context);
    const auto& s = t.colorScheme;
    const DecimalAmount subtotal = marketplace::linesTotal(lines);
    TextStyle bold = t.textTheme.titleSmall;
    bold.fontWeight = 700;
    std::vector<Node> column = {
        Row({.spacing = 10},
            {Box({.padding = EdgeInsets::all(6), .color = s.primary.withOpacity(0.12), .radius = BorderRadius::all(8)},
                 Icon("store", {.size = 18, .color = s.primary})),
             Expanded(Text(lines.front().sellerName, {.style = bold})), Text(cartMoney(subtotal), {.style = bold})}),
        Divider()};
    for (const auto& line : lines) {
      // The handlers keep the product id rather than a reference to the line, which may be gone
      // from the cart's list by the time a button is pressed.
      const auto id = line.productId;
      column.push_back(cartItemTile(
          context, line, [this, id](double q) { cart().updateQuantity(id, q); },
          [this, id] { cart().removeItem(id); }));
    }
    return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
        .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 6},
                        std::move(column)),
        .padding = EdgeInsets::all(14),
        .margin = EdgeInsets::ltrb(0, 0, 0, 12)});
  }

  Node build(BuildContext& context, platform::WidgetRef& ref) override {
    const auto& lines = ref.watch(marketplace::cartProvider);
    // Has to come before the check for an empty cart: a cart still being read may have no lines
    // yet, and the buyer would be told that it is empty.
    if (auto waiting = cartNotLoadedBody(cart()))
      return Scaffold({.appBar = AppBar({.titleText = "Shopping Cart"}), .body = std::move(*waiting)});
    if (lines.empty()) return empty(context);
    const auto& s = theme::themeOf(context).colorScheme;
    std::vector<Node> cards;
    for (const auto& [seller, group] : cart().itemsBySeller()) cards.push_back(sellerCard(context, group));
    // Stands outside the scrolled list as the scaffold's bottom bar, so the total and the way to
    // checkout stay in view however many sellers there are.
    Node bottom =
        Box({.padding = EdgeInsets::symmetric(16, 12), .color = s.surface, .border = BorderSide{s.outlineVariant, 1}},
            Column({.crossAxis = CrossAxisAlignment::Stretch, .size = MainAxisSize::Min, .spacing = 10},
                   {make<widgets::CommerceMetricRow>(widgets::CommerceMetricRowProps{
                        .label = "Order total", .value = cartMoney(cart().totalAmount()), .emphasize = true}),
                    FilledButton(
                        {.onPressed =
                             [this] { detach(platform::Router::of(this->context()).pushAny("/marketplace/checkout")); },
                         .label = "Proceed to checkout",
                         .icon = "shopping_bag",
                         .fullWidth = true})}));
    return Scaffold(
        {.appBar = AppBar({.titleText = "Shopping Cart",
                           .actions = {TextButton({.onPressed = [this] { cart().clear(); }, .label = "Clear all"})}}),
         .body = make<widgets::QuorvelPagePadding>(widgets::QuorvelPagePaddingProps{
             .child = ListView(std::move(cards), EdgeInsets::all(16)), .padding = EdgeInsets::all(0)}),
         .bottomBar = std::move(bottom)});
  }
};

}  // namespace

std::unique_ptr<StateBase> CartPage::createState() const { return std::make_unique<CartPageState>(); }

}  // namespace hub::marketplace_orders
