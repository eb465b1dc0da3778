/*
 * Gathers the first values of a client form from an order and its context. readOrderPrefill
 * fetches the two in turn and hands them to orderPrefill, which does no requests and settles the
 * fallbacks.
 */
#include "features/booking/data/order_prefill.h"

#include "engine/async/life.h"
#include "features/booking/data/client_record_text.h"
#include "features/engagement/data/engagement_service.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_values.h"

namespace hub::booking {

using nlohmann::json;

OrderPrefill orderPrefill(std::int64_t orderId, const json& order, const json& context) {
  OrderPrefill prefill{.name = "Buyer #" + recordText(order, "buyer_id"),
                       .phone = recordText(order, "shipping_phone"),
                       .address = recordText(order, "shipping_address")};
  // Replaces the "Buyer #" name only when the prompt is an object with a buyer name that is not
  // empty.
  if (const json* prompt = platform::member(context, "crm_prompt"); prompt && prompt->is_object())
    if (std::string buyer = recordText(*prompt, "buyer_name"); !buyer.empty()) prefill.name = std::move(buyer);
  const json* number = platform::member(order, "order_number");
  // For order 42 with a null or absent number the note reads "From order 42".
  prefill.notes =
      "From order " + (number && !number->is_null() ? platform::textAsReceived(*number) : std::to_string(orderId));
  return prefill;
}

engine::Task<OrderPrefill> readOrderPrefill(std::shared_ptr<marketplace_orders::MarketplaceOrdersService> orders,
                                            std::shared_ptr<engagement::EngagementService> engagement,
                                            std::int64_t orderId) {
  // Read outside the try block, so a failure here ends the whole call before the context is asked
  // for.
  auto getting = orders->getOrder(orderId);
  const json order = co_await getting;
  // Stays an empty object if the request below fails, and orderPrefill then finds no "crm_prompt"
  // and keeps the numbered name.
  json context = json::object();
  try {
    auto asking = engagement->getOrderContext(orderId);
    context = co_await asking;
  } catch (const engine::Cancelled&) {
    // Must come before the catch-all, which would otherwise swallow the cancellation and let the
    // coroutine run on to a result.
    throw;
  } catch (...) {
    // The context only names the buyer.
  }
  co_return orderPrefill(orderId, order, context);
}

}  // namespace hub::booking
