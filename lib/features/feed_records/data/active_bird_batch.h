#pragma once
// One of the farm's active bird batches, as the feed usage and treatment
// forms offer it for an entry.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hub::feed_records {

struct ActiveBirdBatch {
  std::int64_t id = 0;
  std::optional<std::string> batchNumber;
  std::optional<std::string> birdType;

  // None when the entry is no object with a whole-number "id" (numeric text
  // counts): such an entry cannot be chosen.
  static std::optional<ActiveBirdBatch> fromJson(const nlohmann::json& json);
};

}  // namespace hub::feed_records
