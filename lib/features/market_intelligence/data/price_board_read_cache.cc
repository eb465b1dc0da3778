/*
 * Describes the price board's local table to the offline sync and supplies the function that
 * refills it. A refresh downloads the first page, replaces the cached rows and only then moves the
 * sync mark, so a failure at either earlier step leaves the mark where it was.
 */
#include "features/market_intelligence/data/price_board_read_cache.h"

#include <exception>

#include "core/offline/sync_failure.h"
#include "core/offline/sync_pass.h"
#include "core/offline/sync_pull.h"
#include "engine/async/clock.h"
#include "features/market_intelligence/data/price_board_cache_repository.h"

namespace hub::market_intelligence {

namespace {

// The price board is the device's read cache, not an entity of an account.
engine::Task<void> refreshPriceBoard(offline::SyncPass& pass) {
  // Without a client or a database there is nothing to do, and this is not logged as a failure.
  if (!pass.client || !pass.db) co_return;
  // Taken before the request, so the mark cannot claim a moment later than the data in the answer.
  const std::int64_t started = engine::Clock::current().nowMillis();
  std::exception_ptr e;
  try {
    // The board's data; "/market-intelligence/prices" is the app's page of it.
    auto get = pass.client->get("/market-intelligence/price-board", {{"page", "1"}, {"page_size", "50"}});
    ApiResponse answer = co_await get;
    auto replace = offline::PriceBoardCacheRepository().replaceFromAnswer(answer.data);
    co_await replace;
    auto moved = pass.book.updateLastSyncTimestamp("price_board_cache", started - offline::kSyncMarkMarginMillis);
    co_await moved;
  } catch (...) {
    // A catch block cannot contain co_await, so the exception is carried out and logged below.
    e = std::current_exception();
  }
  if (e && !pass.stopped()) {
    auto log = pass.book.logFailureOnce("price_board_cache", "all", "pull", offline::failureText(e));
    co_await log;
  }
}

}  // namespace

const offline::OfflineReadCache& priceBoardReadCache() {
  static const offline::OfflineReadCache cache{
      .table = "price_board_cache",
      .columns = {{"server_id", "INTEGER PRIMARY KEY"},
                  {"category_id", "INTEGER"},
                  {"price_per_unit", "REAL NOT NULL"},
                  {"region", "TEXT"},
                  {"unit", "TEXT"},
                  {"payload_json", "TEXT"},
                  {"cached_at", "INTEGER NOT NULL"}},
      .indexes = {{"idx_price_board_category", "category_id"}},
      .createdInSteps = {3},
      .refresh = refreshPriceBoard,
  };
  return cache;
}

}  // namespace hub::market_intelligence
