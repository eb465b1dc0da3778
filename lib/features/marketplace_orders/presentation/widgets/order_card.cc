/*
 * Builds one order's card and the small rules behind its texts, colour and icon. orderCard() takes
 * the status colour once and uses it for the icon, its background and both chips, while the date
 * and payment helpers return none for a part to leave out.
 */
#include "features/marketplace_orders/presentation/widgets/order_card.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::marketplace_orders {

using namespace engine;

// Several statuses share a colour: "confirmed" and "processing" are both blue, "cancelled" and
// "refunded" both red. "Shipped" matches as "shipped".
Color orderStatusColor(std::string_view status) {
  const std::string s = toLowerCase(status);
  if (s == "pending") return Color{0xFFF9A825};
  if (s == "confirmed" || s == "processing") return Color{0xFF1E88E5};
  if (s == "shipped") return Color{0xFF7B1FA2};
  if (s == "delivered") return Color{0xFF43A047};
  if (s == "cancelled" || s == "refunded") return Color{0xFFC62828};
  return Color{0xFF78716C};
}

// Does not group statuses as the colour does: "processing" has its own icon, and "refunded" falls
// through to the receipt although its colour is red.
std::string orderStatusIcon(std::string_view status) {
  const std::string s = toLowerCase(status);
  if (s == "pending") return "schedule";
  if (s == "confirmed") return "check_circle_outline";
  if (s == "processing") return "sync";
  if (s == "shipped") return "local_shipping";
  if (s == "delivered") return "check_circle";
  if (s == "cancelled") return "cancel";
  return "receipt";
}

std::optional<std::string> orderLocalTime(const std::optional<std::string>& text, std::string_view pattern) {
  if (!text) return std::nullopt;
  auto moment = platform::DateTime::parseIso(*text);
  if (!moment) return std::nullopt;
  return platform::formatDate(moment->toLocal(), pattern);
}

// Both halves parse the same text, so once the day was readable the time has a value too and can
// be dereferenced.
std::optional<std::string> orderCardDate(const OrderSummary& order) {
  auto day = orderLocalTime(order.createdAt, "yMMMd");
  if (!day) return std::nullopt;
  return *day + " " + *orderLocalTime(order.createdAt, "jm");
}

// Compared exactly, unlike the order status: "pending" is reworded, while "Pending" or "paid" is
// shown as it came.
std::optional<std::string> orderPaymentChip(const OrderSummary& order) {
  const auto& payment = order.paymentStatus;
  if (!payment || payment->empty()) return std::nullopt;
  return *payment == "pending" ? std::string("Not recorded paid") : *payment;
}

std::string orderCardTotal(const OrderSummary& order) { return order.totalAmountText + " MWK"; }

Node orderCard(BuildContext& context, const OrderSummary& order, Callback onTap) {
  const auto& t = theme::themeOf(context);
  const std::string& status = order.status;
  const Color colour = orderStatusColor(status);
  // The payment chip is tinted by the order's status, not by the payment's own.
  auto chip = [&](const std::string& text) {
    TextStyle small = t.textTheme.labelSmall;
    small.fontSize = 11;
    return Box(
        {.padding = EdgeInsets::symmetric(8, 3), .color = colour.withOpacity(0.12), .radius = BorderRadius::all(10)},
        Text(text, {.style = small}));
  };
  TextStyle bold = t.textTheme.titleSmall;
  bold.fontWeight = 700;
  // The title and the status chip are always present; a missing date or payment adds no row or
  // chip, so no gap is left for it.
  std::vector<Node> middle = {Text(order.title(), {.style = bold})};
  if (auto date = orderCardDate(order)) middle.push_back(Text(*date, {.style = t.textTheme.bodySmall}));
  std::vector<Node> chips = {chip(status)};
  if (auto payment = orderPaymentChip(order)) chips.push_back(chip(*payment));
  middle.push_back(Wrap({.spacing = 6, .runSpacing = 4}, std::move(chips)));
  return make<widgets::QuorvelCard>(widgets::QuorvelCardProps{
      .child = Row(
          {.spacing = 12},
          {Box({.padding = EdgeInsets::all(10), .color = colour.withOpacity(0.118), .radius = BorderRadius::all(10)},
               Icon(orderStatusIcon(status), {.color = colour})),
           Expanded(Column({.crossAxis = CrossAxisAlignment::Start, .size = MainAxisSize::Min, .spacing = 4},
                           std::move(middle))),
           Text(orderCardTotal(order), {.style = bold})}),
      .padding = EdgeInsets::all(14),
      .margin = EdgeInsets::ltrb(0, 0, 0, 10),
      .onTap = std::move(onTap)});
}

}  // namespace hub::marketplace_orders
