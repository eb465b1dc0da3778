/*
 * Turns calls about a farm's feed lots into requests under that farm's path and hands back what
 * the answers hold. Reads wait for the answer, then decode its data or return it as received;
 * writes build a body and wait without looking at the answer. A failed request or shape check
 * passes through to the caller. The calls share nothing but the client, so they need no order
 * among themselves.
 */
#include "features/feed_records/data/feed_lot_service.h"

#include <stdexcept>

#include "core/network/api_client_provider.h"
#include "core/network/farm_paths.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using nlohmann::json;

namespace {

std::string lotsPath(std::int64_t farmId) { return farm_paths::child(farmId, "feed-lots"); }

// Stops a list, a text or null before it reaches a decoder; `what` names the answer in the
// message. The result is the reference passed in, so it is valid only while `data` lives.
const json& objectAnswer(const json& data, const char* what) {
  if (!data.is_object()) throw std::runtime_error(std::string("The ") + what + " answer is not an object");
  return data;
}

}  // namespace

engine::Task<FeedLotService::LotPage> FeedLotService::listLots(std::int64_t farmId, int page, int pageSize) {
  // The copy lives in the coroutine frame and keeps the client alive while the request is pending,
  // even if the service is released. Nothing after the wait reads a member.
  auto api = api_;
  auto request = api->get(lotsPath(farmId), {{"page", std::to_string(page)}, {"page_size", std::to_string(pageSize)}});
  ApiResponse answer = co_await request;
  LotPage result;
  // Entries that are no objects are dropped, so a page may hold fewer lots than the answer had
  // items; `total` is not adjusted for them.
  for (const json& item : platform::arrayAt(answer.data, "items"))
    if (item.is_object()) result.lots.push_back(FeedLot::fromJson(item));
  result.total = platform::intAt(answer.data, "total");
  co_return result;
}

engine::Task<FeedLot> FeedLotService::lot(std::int64_t farmId, std::int64_t lotId) {
  auto api = api_;
  auto request = api->get(farm_paths::childItem(farmId, "feed-lots", lotId));
  ApiResponse answer = co_await request;
  co_return FeedLot::fromJson(objectAnswer(answer.data, "feed lot"));
}

engine::Task<FeedLotAnalytics> FeedLotService::analytics(std::int64_t farmId, std::int64_t lotId) {
  auto api = api_;
  auto request = api->get(farm_paths::childItem(farmId, "feed-lots", lotId) + "/analytics");
  ApiResponse answer = co_await request;
  co_return FeedLotAnalytics::fromJson(objectAnswer(answer.data, "feed lot analytics"));
}

engine::Task<json> FeedLotService::aggregate(std::int64_t farmId, std::string startDate, std::string endDate) {
  auto api = api_;
  auto request = api->get(lotsPath(farmId) + "/aggregate",
                          {{"start_date", std::move(startDate)}, {"end_date", std::move(endDate)}});
  ApiResponse answer = co_await request;
  co_return answer.data;
}

engine::Task<void> FeedLotService::create(std::int64_t farmId, NewFeedLot lot) {
  auto api = api_;
  auto request = api->post(lotsPath(farmId), feedLotCreateBody(lot));
  co_await request;
}

engine::Task<void> FeedLotService::update(std::int64_t farmId, std::int64_t lotId, FeedLotChange change) {
  auto api = api_;
  auto request = api->patch(farm_paths::childItem(farmId, "feed-lots", lotId), feedLotEditBody(change));
  co_await request;
}

std::shared_ptr<FeedLotService> createFeedLotService(platform::Ref ref) {
  return std::make_shared<FeedLotService>(ref.watch(apiClientProvider));
}

}  // namespace hub::feed_records
