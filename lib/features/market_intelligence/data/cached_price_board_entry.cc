/*
 * Converts a price row received from the API into a cache entry, and that entry into the column
 * values of a database row. The id and price must be present with the right type, and the other
 * fields may be missing.
 */
#include "features/market_intelligence/data/cached_price_board_entry.h"

#include "core/offline/local_row_error.h"
#include "core/offline/row_values.h"
#include "platform/json/json_values.h"

namespace hub::offline {

CachedPriceBoardEntry CachedPriceBoardEntry::fromApiRow(const nlohmann::json& row) {
  const auto* id = platform::member(row, "id");
  const auto* price = platform::member(row, "price_per_unit");
  // An id written as 12.0 or "12" is refused, while the price may be an integer or a fraction.
  if (!id || !id->is_number_integer()) throw LocalRowError("price row without an integer \"id\"");
  if (!price || !price->is_number()) throw LocalRowError("price row without a number \"price_per_unit\"");
  CachedPriceBoardEntry entry;
  entry.serverId = id->get<std::int64_t>();
  // A category id of another type is left unset and does not reject the row.
  if (const auto* category = platform::member(row, "category_id"); category && category->is_number_integer())
    entry.categoryId = category->get<std::int64_t>();
  entry.pricePerUnit = price->get<double>();
  auto text = [&](const char* key) -> std::optional<std::string> {
    const auto* v = platform::member(row, key);
    if (!v || v->is_null()) return std::nullopt;
    return platform::textAsReceived(*v);
  };
  entry.region = text("region");
  entry.unit = text("unit");
  // The whole row is kept, so keys without a column of their own survive in the cache.
  entry.payload = row;
  entry.cachedAt = DateTime::now();
  return entry;
}

// Unset optionals become null, and the payload is stored as JSON text.
nlohmann::json CachedPriceBoardEntry::toDbMap() const {
  return {
      {"server_id", serverId},
      {"category_id", orNull(categoryId)},
      {"price_per_unit", pricePerUnit},
      {"region", orNull(region)},
      {"unit", orNull(unit)},
      {"payload_json", payload ? Value(payload->dump()) : Value(nullptr)},
      {"cached_at", toMillis(cachedAt)},
  };
}

}  // namespace hub::offline
