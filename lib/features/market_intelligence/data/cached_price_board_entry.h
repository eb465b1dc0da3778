#pragma once
// CachedPriceBoardEntry: one market price row of the cached price board
// (`price_board_cache`).

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::offline {

struct CachedPriceBoardEntry {
  std::int64_t serverId = 0;
  std::optional<std::int64_t> categoryId;
  double pricePerUnit = 0;
  std::optional<std::string> region;
  std::optional<std::string> unit;
  std::optional<nlohmann::json> payload;
  platform::DateTime cachedAt;

  // Throws LocalRowError without an integer "id" or a number "price_per_unit".
  static CachedPriceBoardEntry fromApiRow(const nlohmann::json& row);
  nlohmann::json toDbMap() const;
};

}  // namespace hub::offline
