/*
 * Makes one request and keeps the raw JSON of each object with an integer id, in the answer's
 * order; an exception from the request reaches the caller.
 */
#include "features/feed_records/data/active_bird_batches.h"

#include "platform/json/json_values.h"

namespace hub::feed_records {

engine::Task<std::vector<nlohmann::json>> loadActiveBirdBatches(std::shared_ptr<ApiClient> api, std::int64_t farmId) {
  auto request = api->get("/farmers/farms/" + std::to_string(farmId) + "/bird-batches", {{"status", "active"}});
  ApiResponse answer = co_await request;
  std::vector<nlohmann::json> batches;
  for (const auto& item : platform::arrayAt(answer.data, "items"))
    if (item.is_object() && platform::intAt(item, "id")) batches.push_back(item);
  co_return batches;
}

}  // namespace hub::feed_records
