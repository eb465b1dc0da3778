#pragma once
// PriceBoardCacheRepository: the latest copy of the market price board, read
// by the on-device tools when offline. The board is the device's, shared by
// every account.

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/market_intelligence/data/cached_price_board_entry.h"

namespace hub::offline {

class PriceBoardCacheRepository {
 public:
  // The cache then holds exactly these rows. Every row is converted before
  // anything is deleted, and the delete and the inserts commit together: a
  // row that cannot be cached fails the call and the old cache stays.
  engine::Task<void> replaceAll(std::vector<nlohmann::json> rows) const;
  // The same from a list answer of the back end; an answer without an
  // "items" list is a failure that keeps the old cache.
  engine::Task<void> replaceFromAnswer(nlohmann::json answer) const;
  // The five most recently cached entries (without their payload).
  engine::Task<std::vector<CachedPriceBoardEntry>> getAll() const;
};

}  // namespace hub::offline
