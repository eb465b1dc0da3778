/*
 * Reads the id before anything else: without it there is no batch, while a missing batch number or
 * bird type does not reject the entry.
 */
#include "features/feed_records/data/active_bird_batch.h"

#include "platform/json/json_fields.h"

namespace hub::feed_records {

std::optional<ActiveBirdBatch> ActiveBirdBatch::fromJson(const nlohmann::json& json) {
  const auto id = platform::optionalInt(json, "id");
  if (!id) return std::nullopt;
  return ActiveBirdBatch{.id = *id,
                         .batchNumber = platform::optionalText(json, "batch_number"),
                         .birdType = platform::optionalText(json, "bird_type")};
}

}  // namespace hub::feed_records
