#include "features/marketplace_orders/presentation/widgets/order_card.h"

#include "core/theme/app_theme_scope.h"
#include "core/utils/text.h"
#include "platform/intl/date_format.h"
#include "platform/intl/date_time.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"
#include "shared/widgets/quorvel_card.h"

namespace hub::marketplace_orders {

using namespace engine;
using nlohmann::json;

std::optional<std::string> orderFieldText(const json& record, std::string_view key) {
  const json* value = platform::member(record, key);
  if (!value || value->is_null()) return std::nullopt;
  return value->is_string() ? value->get<std::string>() : platform::textAsReceived(*value);
}

Color orderStatusColor(std::string_view status) {
  const std::string s = toLowerCase(status);
  if (s == "pending") return Color{0xFFF9A825};
  if (s == "confirmed" || s == "processing") return Color{0xFF1E88E5};
  if (s == "shipped") return Color{0xFF7B1FA2};
  if (s == "delivered") return Color{0xFF43A047};
  if (s == "cancelled" || s == "refunded") return Color{0xFFC62828};
  return Color{0xFF78716C};
}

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

std::string orderCardTitle(const json& order) {
  if (auto number = orderFieldText(order, "order_number")) return *number;
  return "Order #" + orderFieldText(order, "id").value_or("");
}

std::optional<std::string> orderLocalTime(const json& order, std::string_view key, std::string_view pattern) {
  auto text = platform::stringAt(order, key);
  if (!text) return std::nullopt;
  auto moment = platform::DateTime::parseIso(*text);
  if (!moment) return std::nullopt;
  return platform::formatDate(moment->toLocal(), pattern);
}

std::optional<std::string> orderCardDate(const json& order) {
  auto day = orderLocalTime(order, "created_at", "yMMMd");
  if (!day) return std::nullopt;
  return *day + " " + *orderLocalTime(order, "created_at", "jm");
}

std::optional<std::string> orderPaymentChip(const json& order) {
  auto payment = orderFieldText(order, "payment_status");
  if (!payment || payment->empty()) return std::nullopt;
  return *payment == "pending" ? std::string("Not recorded paid") : *payment;
}

std::string orderCardTotal(const json& order) { return orderFieldText(order, "total_amount").value_or("0") + " MWK"; }

Node orderCard(BuildContext& context, const json& order, Callback onTap) {
  const auto& t = theme::themeOf(context);
  const std::string status = orderFieldText(order, "status").value_or("");
  const Color colour = orderStatusColor(status);
  auto chip = [&](const std::string& text) {
    TextStyle small = t.textTheme.labelSmall;
    small.fontSize = 11;
    return Box(
        {.padding = EdgeInsets::symmetric(8, 3), .color = colour.withOpacity(0.12), .radius = BorderRadius::all(10)},
        Text(text, {.style = small}));
  };
  TextStyle bold = t.textTheme.titleSmall;
  bold.fontWeight = 700;
  std::vector<Node> middle = {Text(orderCardTitle(order), {.style = bold})};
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
