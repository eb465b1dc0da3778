/*
 * Turns each seller or checkout call into one HTTP request and checks the answer's shape before
 * handing it on. Reads of JSON go through two local helpers, which give the shape check the same
 * path they requested. Writes and the PDF download call the client directly. The client pointer is
 * the only state the methods share, so no call depends on an earlier one.
 */
#include "features/marketplace/data/marketplace_seller_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "features/marketplace/data/answer_shape.h"
#include "features/marketplace/data/marketplace_paths.h"

namespace hub::marketplace {

namespace {

// The client, path and query are taken by value so that they live in the coroutine's frame.
// Callers such as getInbox pass temporaries and return the task at once, so a reference would
// dangle as soon as the coroutine resumed after a suspension.
engine::Task<std::vector<nlohmann::json>> getList(std::shared_ptr<ApiClient> api, std::string path,
                                                  QueryParameters query = {}) {
  // The path is copied rather than moved here because the shape check still needs it after the
  // await.
  auto request = api->get(path, std::move(query));
  auto response = co_await request;
  co_return listAnswer(response.data, path);
}

engine::Task<nlohmann::json> getObject(std::shared_ptr<ApiClient> api, std::string path, QueryParameters query = {}) {
  auto request = api->get(path, std::move(query));
  auto response = co_await request;
  co_return objectAnswer(response.data, path);
}

}  // namespace

engine::Task<SellerFulfillment> MarketplaceSellerService::getSellerFulfillment(std::int64_t sellerId) {
  auto asking = getObject(api_, paths::sellerFulfillment(sellerId));
  co_return SellerFulfillment::fromJson(co_await asking);
}

engine::Task<void> MarketplaceSellerService::setOrderDeliveryFee(std::int64_t orderId, std::string notes,
                                                                 DecimalAmount amount) {
  nlohmann::json body = {{"delivery_fee_amount", amount.toJson()}};
  if (!notes.empty()) body["delivery_fee_notes"] = notes;
  // The frame holds its own share of the client, which keeps it alive while the request is
  // suspended even if the service is released.
  auto api = api_;
  co_await api->put(paths::orderChild(orderId, "delivery-fee"), std::move(body));
}

engine::Task<std::vector<nlohmann::json>> MarketplaceSellerService::getInbox() {
  return getList(api_, paths::seller("inbox"));
}

engine::Task<std::vector<nlohmann::json>> MarketplaceSellerService::getRunSheet(std::string date) {
  return getList(api_, paths::seller("run-sheet"), {{"date", std::move(date)}});
}

engine::Task<std::vector<nlohmann::json>> MarketplaceSellerService::getUnsettledOrders() {
  return getList(api_, paths::seller("unsettled-orders"));
}

engine::Task<std::vector<nlohmann::json>> MarketplaceSellerService::listPickupLocations() {
  return getList(api_, paths::seller("pickup-locations"));
}

engine::Task<platform::http::Bytes> MarketplaceSellerService::downloadRunSheetPdf(std::string date) {
  auto api = api_;
  auto request = api->downloadBytes(paths::seller("run-sheet/pdf"), {{"date", std::move(date)}});
  auto response = co_await request;
  const auto& bytes = response.bytes;
  // The size test comes first so that the four index reads stay in range; an empty or three-byte
  // body is refused.
  const bool pdf = bytes.size() >= 4 && bytes[0] == '%' && bytes[1] == 'P' && bytes[2] == 'D' && bytes[3] == 'F';
  if (!pdf) throw std::runtime_error(kInvalidPdfMessage);
  // `bytes` refers to this same buffer, so it must not be read after the move.
  co_return std::move(response.bytes);
}

engine::Task<nlohmann::json> MarketplaceSellerService::createPickupLocation(nlohmann::json location) {
  const std::string path = paths::seller("pickup-locations");
  auto api = api_;
  auto request = api->post(path, std::move(location));
  auto response = co_await request;
  co_return objectAnswer(response.data, path);
}

engine::Task<void> MarketplaceSellerService::deletePickupLocation(std::int64_t locationId) {
  auto api = api_;
  co_await api->del(paths::sellerPickupLocation(locationId));
}

engine::Task<PickupOptions> MarketplaceSellerService::getCheckoutPickupOptions(std::int64_t sellerId,
                                                                               std::vector<std::int64_t> productIds) {
  std::string joined;
  // The comma is added only once something is there: for 3, 7, 9 the text grows "3", "3,7",
  // "3,7,9". An empty list still sends `product_ids`, with an empty value.
  for (const auto id : productIds) joined += (joined.empty() ? "" : ",") + std::to_string(id);
  auto asking = getObject(api_, "/marketplace/checkout/pickup-options",
                          {{"seller_id", std::to_string(sellerId)}, {"product_ids", joined}});
  co_return PickupOptions::fromJson(co_await asking);
}

std::shared_ptr<MarketplaceSellerService> createMarketplaceSellerService(platform::Ref ref) {
  return std::make_shared<MarketplaceSellerService>(ref.watch(apiClientProvider));
}

}  // namespace hub::marketplace
