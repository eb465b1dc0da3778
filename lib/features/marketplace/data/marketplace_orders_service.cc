/*
 * Fetches the marketplace settings, places orders and lists them through the shared API client.
 * Settings and the created order are returned as received; only the order list is unwrapped and
 * checked.
 */
#include "features/marketplace/data/marketplace_orders_service.h"

#include "core/network/api_client_provider.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"

namespace hub::marketplace {

engine::Task<nlohmann::json> MarketplaceOrdersService::getMarketplaceConfig() {
  auto api = api_;
  auto request = api->get("/marketplace/config");
  co_return (co_await request).data;
}

engine::Task<nlohmann::json> MarketplaceOrdersService::createOrder(OrderDraft draft) {
  auto api = api_;
  // Going through text yields a plain nlohmann::json, which sorts object keys, so the draft's key
  // order is not kept in the body.
  auto posting = api->post(paths::orders(), nlohmann::json::parse(draft.toJson().dump()));
  co_return (co_await posting).data;
}

engine::Task<std::vector<nlohmann::json>> MarketplaceOrdersService::listOrders(std::optional<std::string> status,
                                                                               std::optional<std::string> role) {
  QueryParameters query;
  // An empty filter counts as none and is not sent.
  if (status && !status->empty()) query.emplace_back("status", *status);
  if (role && !role->empty()) query.emplace_back("role", *role);
  auto api = api_;
  auto request = api->get(paths::orders(), std::move(query));
  auto response = co_await request;
  // A body that is no object, or whose `items` is missing or null, reads as no orders; any other
  // non-array `items` throws in listAnswer.
  const auto* items = response.data.is_object() && response.data.contains("items") ? &response.data["items"] : nullptr;
  if (!items || items->is_null()) co_return std::vector<nlohmann::json>{};
  co_return listAnswer(*items, paths::orders());
}

std::shared_ptr<MarketplaceOrdersService> createMarketplaceOrdersService(platform::Ref ref) {
  return std::make_shared<MarketplaceOrdersService>(ref.watch(apiClientProvider));
}

}  // namespace hub::marketplace
