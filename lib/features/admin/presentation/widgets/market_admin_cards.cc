/*
 * Draws the cards of the console's product and order lists: a picture or status tile, a column of
 * text and a menu. The cards read the record in their props and report taps and menu choices
 * through props.onTap and props.onMenu. A menu reports only an index, which is looked up in a list
 * of choices, so the visible entries and that list must keep the same order. A record without an
 * id is still drawn, but with neither a menu nor a tap action.
 */
#include "features/admin/presentation/widgets/market_admin_cards.h"

#include "core/config/app_config.h"
#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "features/admin/domain/console_times.h"
#include "features/admin/presentation/widgets/admin_pill.h"
#include "features/admin/presentation/widgets/console_status_controls.h"
#include "features/marketplace_orders/presentation/widgets/order_card.h"
#include "platform/intl/date_format.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::admin {

using namespace engine;

namespace {

// Works on a copy of the theme's style, so only the colour differs from other small text.
TextStyle cardFaintStyle(BuildContext& context) {
  const auto& th = theme::themeOf(context);
  TextStyle style = th.textTheme.bodySmall;
  style.color = th.colorScheme.onSurfaceVariant;
  return style;
}

Node productThumbnail(BuildContext& context, const std::optional<std::string>& imageUrl) {
  const auto& scheme = theme::themeOf(context).colorScheme;
  // Built up front because it serves three cases: no usable address, a picture that is still
  // loading and one that failed to load. It has the same 56 by 56 size as the picture, so the row
  // does not shift when one replaces the other.
  Node placeholder = Box({.width = 56,
                          .height = 56,
                          .alignment = Alignment::center(),
                          .color = scheme.surfaceContainerHighest,
                          .radius = BorderRadius::all(8)},
                         Icon("image", {.size = 26, .color = scheme.onSurfaceVariant}));
  const auto url = AppConfig::resolveImageUrl(imageUrl);
  // A missing and an empty address are treated alike, so no image source is made from a blank one.
  if (!url || url->empty()) return placeholder;
  return Box({.width = 56, .height = 56, .radius = BorderRadius::all(8), .clip = true},
             Image(ImageSource::url(*url), {.width = 56,
                                            .height = 56,
                                            .fit = BoxFit::Cover,
                                            .radius = BorderRadius::all(8),
                                            .placeholder = placeholder,
                                            .error = placeholder}));
}

}  // namespace

// The order here is the order on screen. A pending product gives view, edit, approve, reject,
// remove; with another status the list is view, edit, remove.
std::vector<ProductMenuChoice> productMenuChoices(const AdminProduct& product) {
  std::vector<ProductMenuChoice> out{ProductMenuChoice::view, ProductMenuChoice::edit};
  if (product.status == "pending") {
    out.push_back(ProductMenuChoice::approve);
    out.push_back(ProductMenuChoice::reject);
  }
  out.push_back(ProductMenuChoice::remove);
  return out;
}

Node ProductAdminCard::build(BuildContext& context) const {
  const auto& th = theme::themeOf(context);
  const AdminProduct& product = props.product;
  // Used for the chip's text and colour, while the menu is decided by product.status in
  // productMenuChoices.
  const std::string status = product.statusText();
  TextStyle name = th.textTheme.titleSmall;
  name.fontWeight = 600;
  std::vector<Node> parts{
      productThumbnail(context, product.imageUrl),
      Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                      {Text(product.name, {.style = name, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                       Text(product.stockLine(),
                            {.style = th.textTheme.bodySmall, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                       Row({.spacing = 8},
                           {statusChip(context, status, productStatusColor(status)),
                            Flexible(Text("Farmer #" + product.farmerId, {.style = cardFaintStyle(context),
                                                                          .maxLines = 1,
                                                                          .overflow = TextOverflow::Ellipsis}))})}))};
  if (product.id) {
    // The one source for both the visible items and the handler's lookup: the loop adds one item
    // per choice, so item i belongs to choices[i].
    const auto choices = productMenuChoices(product);
    std::vector<MenuEntry> items;
    // There is no default case, so a new ProductMenuChoice needs its own case here. A choice that
    // added no item would shift the later items against `choices`, and a tap would then run the
    // wrong action.
    for (ProductMenuChoice c : choices) switch (c) {
        case ProductMenuChoice::view: items.push_back({.label = "View", .icon = "visibility"}); break;
        case ProductMenuChoice::edit: items.push_back({.label = "Edit", .icon = "edit"}); break;
        case ProductMenuChoice::approve: items.push_back({.label = "Approve", .icon = "check_circle"}); break;
        case ProductMenuChoice::reject:
          items.push_back({.label = "Reject", .icon = "cancel", .destructive = true});
          break;
        case ProductMenuChoice::remove:
          items.push_back({.label = "Delete", .icon = "delete", .destructive = true});
          break;
      }
    // The handler runs after build has returned, so it owns copies of the choices and of onMenu.
    parts.push_back(MenuButton({.items = std::move(items),
                                .action = [choices, onMenu = props.onMenu](int i) -> Task<void> {
                                  // The same index can mean different things: 2 is approve for a
                                  // pending product and remove for another. An index outside the
                                  // list ends the task without calling onMenu.
                                  if (i < 0 || std::size_t(i) >= choices.size()) co_return;
                                  auto running = onMenu(choices[std::size_t(i)]);
                                  co_await running;
                                },
                                .tooltip = "Actions for " + product.name}));
  }
  // Without an id the card gets an empty callback in place of onTap, in line with the missing
  // menu.
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = Row({.spacing = 12}, std::move(parts)),
                                                              .padding = EdgeInsets::all(12),
                                                              .onTap = product.id ? props.onTap : Callback{}});
}

// Compared in lower case, so "Shipped" and "shipped" give the same icon. A status that is not
// listed, the empty one included, gets the question mark.
std::string adminOrderStatusIcon(std::string_view status) {
  const std::string s = toLowerCase(status);
  if (s == "pending") return "schedule";
  if (s == "confirmed") return "check_circle_outline";
  if (s == "processing") return "sync";
  if (s == "shipped") return "local_shipping";
  if (s == "delivered") return "check_circle";
  if (s == "cancelled") return "cancel";
  return "help_outline";
}

Node OrderAdminCard::build(BuildContext& context) const {
  const auto& th = theme::themeOf(context);
  const AdminOrder& order = props.order;
  const std::string status = order.statusText();
  // Order colours come from the marketplace orders feature and not from farmStatusColor. The tile,
  // its icon and the chip all use this one value.
  const Color colour = marketplace_orders::orderStatusColor(status);
  TextStyle title = th.textTheme.titleSmall;
  title.fontWeight = 600;
  TextStyle amount = th.textTheme.bodyMedium;
  amount.fontWeight = 700;
  amount.color = th.colorScheme.primary;
  std::vector<Node> amountLine{Text(order.amount, {.style = amount})};
  // The date is added only when the order has a creation time and wallClockAsGiven yields a value
  // for it; otherwise the amount stands alone on its line.
  if (order.createdAt)
    if (const auto time = wallClockAsGiven(*order.createdAt))
      amountLine.push_back(Text("  \u00b7  " + platform::formatDate(*time, "MMM d, yyyy"),
                                {.style = cardFaintStyle(context), .maxLines = 1}));
  std::vector<Node> parts{
      Box({.width = 44,
           .height = 44,
           .alignment = Alignment::center(),
           .color = adminTint(context, colour),
           .radius = BorderRadius::all(12)},
          Icon(adminOrderStatusIcon(status), {.size = 22, .color = colour})),
      Expanded(
          Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                 {Text("Order #" + order.number(), {.style = title, .maxLines = 1, .overflow = TextOverflow::Ellipsis}),
                  Row({}, std::move(amountLine)),
                  Row({.spacing = 8}, {statusChip(context, status, colour),
                                       Flexible(Text(order.partiesLine(), {.style = cardFaintStyle(context),
                                                                           .maxLines = 1,
                                                                           .overflow = TextOverflow::Ellipsis}))})}))};
  if (order.id) {
    // Every order has the same three choices whatever its status, so one static list serves all
    // cards. Being static, it can be used in the handler without a capture and still exists after
    // build has returned. Its order must match the labels below: index 1 is both "Update Status"
    // and OrderMenuChoice::update.
    static const std::vector<OrderMenuChoice> choices{OrderMenuChoice::view, OrderMenuChoice::update,
                                                      OrderMenuChoice::settlement};
    parts.push_back(MenuButton({.items = {{.label = "View Details", .icon = "visibility"},
                                          {.label = "Update Status", .icon = "edit"},
                                          {.label = "Payment / settlement", .icon = "payments"}},
                                .action = [onMenu = props.onMenu](int i) -> Task<void> {
                                  // An index outside the three entries is ignored.
                                  if (i < 0 || std::size_t(i) >= choices.size()) co_return;
                                  auto running = onMenu(choices[std::size_t(i)]);
                                  co_await running;
                                },
                                .tooltip = "Actions for order " + order.number()}));
  }
  // The same rule as for products: no id, no tap action.
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{.child = Row({.spacing = 12}, std::move(parts)),
                                                              .padding = EdgeInsets::all(12),
                                                              .onTap = order.id ? props.onTap : Callback{}});
}

}  // namespace hub::admin
