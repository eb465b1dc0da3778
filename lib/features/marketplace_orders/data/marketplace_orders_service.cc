/*
 * Turns each order call into one API request and reads the answer down to what the caller needs.
 * The methods share just the API client, and each copies that pointer into its coroutine before
 * awaiting. Order creation goes through the create-once helper instead of a plain post, because a
 * repeated post could make a second order. Reads check the answer's shape, while the status
 * changes drop the answer.
 */
#include "features/marketplace_orders/data/marketplace_orders_service.h"

#include "core/network/api_client_provider.h"
#include "core/offline/create_once.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"

namespace hub::marketplace_orders {

engine::Task<MarketplaceConfig> MarketplaceOrdersService::getMarketplaceConfig() {
  // The local copy keeps the client alive while the request is suspended; after the co_await
  // nothing reads `this`. The other methods follow the same pattern.
  auto api = api_;
  auto request = api->get("/marketplace/config");
  co_return MarketplaceConfig::fromJson((co_await request).data);
}

engine::Task<OrderSummary> MarketplaceOrdersService::createOrderOnce(OrderDraft draft, std::function<void()> checking) {
  auto api = api_;
  // The same path serves the post and the lookup after a lost answer. The draft's ordered_json is
  // passed through text to become plain json, which sorts object keys, so the field order of
  // OrderDraft::toJson is not kept.
  const std::string path = marketplace::paths::orders();
  // The buyer's orders come whole; one holds this seller and these lines.
  offline::OnlineCreate create{
      .kind = "order",
      .subject = draft.sellerId,
      .path = path,
      .body = nlohmann::json::parse(draft.toJson().dump()),
      .lookUp = offline::listedCreate(
          path, {.query = {{"role", "buyer"}}, .identifyingKeys = {"seller_id", "items"}, .wholeList = true})};
  // The helper receives the client by reference, so the local `api` must live until `posting` has
  // been awaited.
  auto posting = offline::createOnce(*api, std::move(create), std::move(checking));
  co_return OrderSummary::fromJson((co_await posting).answer);
}

engine::Task<std::vector<nlohmann::json>> MarketplaceOrdersService::listOrders(std::optional<std::string> status,
                                                                               std::optional<std::string> role) {
  QueryParameters query;
  // An empty filter counts as no filter, so "status=" is never sent with nothing after it.
  if (status && !status->empty()) query.emplace_back("status", *status);
  if (role && !role->empty()) query.emplace_back("role", *role);
  auto api = api_;
  auto request = api->get(marketplace::paths::orders(), std::move(query));
  auto response = co_await request;
  // `items` points into `response.data`, so `response` must stay in scope until listAnswer has
  // read the list.
  const auto* items = response.data.is_object() && response.data.contains("items") ? &response.data["items"] : nullptr;
  if (!items || items->is_null()) co_return std::vector<nlohmann::json>{};
  co_return marketplace::listAnswer(*items, marketplace::paths::orders());
}

engine::Task<nlohmann::json> MarketplaceOrdersService::getOrder(std::int64_t orderId) {
  const std::string path = marketplace::paths::order(orderId);
  auto api = api_;
  auto request = api->get(path);
  auto response = co_await request;
  co_return marketplace::objectAnswer(response.data, path);
}

engine::Task<void> MarketplaceOrdersService::updateStatus(std::int64_t orderId, std::string newStatus) {
  QueryParameters query;
  // The status travels in the query here, whereas overrideStatus sends it in a JSON body; the two
  // endpoints are not interchangeable.
  query.emplace_back(std::string("new_status"), std::move(newStatus));
  auto api = api_;
  // The answer is not returned, so a caller that wants the changed order has to fetch it with
  // getOrder.
  co_await api->put(marketplace::paths::orderChild(orderId, "status"), RequestData{}, std::move(query));
}

engine::Task<void> MarketplaceOrdersService::overrideStatus(std::int64_t orderId, std::string newStatus) {
  nlohmann::json body = nlohmann::json::object();
  body["new_status"] = std::move(newStatus);
  auto api = api_;
  co_await api->post(marketplace::paths::adminOrderOverride(orderId), std::move(body));
}

std::shared_ptr<MarketplaceOrdersService> createMarketplaceOrdersService(platform::Ref ref) {
  return std::make_shared<MarketplaceOrdersService>(ref.watch(apiClientProvider));
}

}  // namespace hub::marketplace_orders
