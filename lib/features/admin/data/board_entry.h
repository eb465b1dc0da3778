#pragma once
// BoardEntry: one entry of a market board as the console lists it, its
// figures as the answer wrote them; BoardEntryDraft: a new entry, checked
// before it is sent (a public board must not show a made-up category or a
// price of nothing).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "features/admin/domain/market_intel_kind.h"
#include "platform/intl/date_time.h"

namespace hub::admin {

struct BoardEntry {
  std::optional<std::int64_t> id;  // none: cannot be deleted
  std::string categoryId;          // as received
  std::optional<std::string> region;
  std::string unit;
  std::optional<platform::DateTime> effectiveDate;
  std::string pricePerUnit;  // price board, as received
  std::string currency;      // "MWK" when absent
  std::string demandLevel;   // demand board
  std::optional<std::string> quantityDemanded;

  static BoardEntry fromJson(const nlohmann::json& json);
  // "1500 MWK / kg", "high demand · 200 kg"
  std::string title(MarketIntelKind kind) const;
  // "Cat #3 · Central · Mar 5, 2026"; the date only when it parsed.
  std::string subtitle() const;
};

struct BoardEntriesAnswer {
  std::vector<BoardEntry> rows;
  std::int64_t total = 0;
};

struct BoardEntryDraft {
  std::int64_t categoryId = 1;
  std::string unit;                   // trimmed, may be empty
  std::optional<std::string> region;  // none: null
  std::string effectiveDate;          // local, with milliseconds, no zone
  DecimalAmount price;                // price board
  std::string demandLevel = "medium";
  std::optional<DecimalAmount> quantity;  // demand board; none: null

  // The body in the order the board expects.
  std::string body(MarketIntelKind kind) const;
};

// The fields of the add dialog as typed, and each one's refusal.
struct BoardEntryInput {
  std::string categoryId, price, quantity, unit, region, demandLevel = "medium";
};
struct BoardEntryErrors {
  std::optional<std::string> categoryId, price, quantity;
  bool any() const { return categoryId || price || quantity; }
};
inline constexpr const char* kBoardCategoryRefused = "Enter a whole number above 0";
inline constexpr const char* kBoardPriceRefused = "Enter a price above 0";
inline constexpr const char* kBoardQuantityRefused = "Enter a quantity of 0 or more";

BoardEntryErrors checkBoardEntry(MarketIntelKind kind, const BoardEntryInput& input);
// The draft of input that checkBoardEntry passed, dated `now`.
BoardEntryDraft boardEntryDraft(MarketIntelKind kind, const BoardEntryInput& input, const platform::DateTime& now);
// "2026-03-05T14:03:07.123": local wall time, milliseconds, no zone.
std::string boardEffectiveDate(const platform::DateTime& now);

}  // namespace hub::admin
