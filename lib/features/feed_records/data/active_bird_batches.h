#pragma once
// The farm's active bird batches, as the record forms offer them for an
// entry: GET ".../bird-batches" with "status" = "active", the objects of the
// answer's first page of `items`.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"

namespace hub::feed_records {

engine::Task<std::vector<nlohmann::json>> loadActiveBirdBatches(std::shared_ptr<ApiClient> api, std::int64_t farmId);

}  // namespace hub::feed_records
