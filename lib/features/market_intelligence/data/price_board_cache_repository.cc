/*
 * Replaces and reads the rows of one local table. A list answer is checked for its "items" array
 * and handed to replaceAll, which turns each item into a row map and then swaps the table's
 * contents in one transaction. getAll goes the other way and rebuilds entries from the stored
 * columns. While the local database is not ready, replaceAll does nothing and getAll returns an
 * empty list.
 */
#include "features/market_intelligence/data/price_board_cache_repository.h"

#include "core/offline/local_database.h"
#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "platform/sqlite/database.h"

namespace hub::offline {

namespace {
constexpr const char* kCacheTable = "price_board_cache";
}

engine::Task<void> PriceBoardCacheRepository::replaceAll(std::vector<nlohmann::json> rows) const {
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return;
  std::vector<Row> converted;
  converted.reserve(rows.size());
  for (const auto& row : rows) converted.push_back(CachedPriceBoardEntry::fromApiRow(row).toDbMap());
  auto work = [converted = std::move(converted)](platform::sqlite::SqlExecutor& ex) {
    ex.del(kCacheTable);
    // server_id is the table's primary key, so if two items share one, the later overwrites the
    // earlier instead of failing the transaction.
    for (const auto& row : converted) ex.insert(kCacheTable, row, platform::sqlite::ConflictAlgorithm::Replace);
  };
  auto writing = db->transaction(std::move(work));
  co_await writing;
}

engine::Task<void> PriceBoardCacheRepository::replaceFromAnswer(nlohmann::json answer) const {
  const auto* items = answer.is_object() && answer.contains("items") ? &answer["items"] : nullptr;
  // An empty array passes and empties the cache.
  if (!items || !items->is_array()) throw LocalRowError("price board answer without \"items\"");
  auto replacing = replaceAll(items->get<std::vector<nlohmann::json>>());
  co_await replacing;
}

engine::Task<std::vector<CachedPriceBoardEntry>> PriceBoardCacheRepository::getAll() const {
  std::vector<CachedPriceBoardEntry> entries;
  auto db = LocalDatabase::databaseIfReady();
  if (!db) co_return entries;
  auto reading =
      db->query(kCacheTable, {.columns = {"server_id", "category_id", "price_per_unit", "region", "unit", "cached_at"},
                              .orderBy = "cached_at DESC",
                              .limit = 5});
  auto rows = co_await reading;
  for (const auto& row : rows) {
    CachedPriceBoardEntry entry;
    // The columns declared nullable are read as optional; the key, the price and the time must be
    // there, or the whole read fails.
    entry.serverId = requireInt(row, "server_id");
    entry.categoryId = optionalInt(row, "category_id");
    entry.pricePerUnit = requireAmount(row, "price_per_unit");
    entry.region = optionalText(row, "region");
    entry.unit = optionalText(row, "unit");
    entry.cachedAt = requireDateTime(row, "cached_at");
    entries.push_back(std::move(entry));
  }
  co_return entries;
}

}  // namespace hub::offline
