#pragma once
// The records of the demand and price boards and the rules the boards show
// them by: the query of one page, the pager, the demand levels and their
// looks, the page average of the prices, and the body of a new entry.
// Every key of an entry is optional and shown as received; BoardEntry holds
// what the boards show of one, read by the rules below.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/utils/decimal_amount.h"
#include "engine/ui/color.h"
#include "platform/intl/date_time.h"

namespace hub::market_intelligence {

inline constexpr int kBoardPageSize = 20;

// One element of GET "/marketplace/categories". Elements without an integer
// `id` cannot be chosen and are left out.
struct MarketCategory {
  std::int64_t id = 0;
  std::string name;  // the text form of `name`, "Category" when absent or null
  static std::vector<MarketCategory> listFromJson(const nlohmann::json& body);
};
// The name of the category `id` among `categories`, "Category" when none matches.
std::string categoryName(const std::vector<MarketCategory>& categories, std::int64_t id);

struct BoardFilters {
  int page = 1;
  std::optional<std::int64_t> categoryId;
  std::optional<std::string> demandLevel;  // "high", "medium", "low"; the demand board only
  std::string region;                      // as typed
};
// page, page_size, then category_id, demand_level and the trimmed region,
// each only when set (a region of blanks is none).
std::vector<std::pair<std::string, std::string>> boardQuery(const BoardFilters& filters);

struct BoardEntry;

// One page of a board: `items` (absent or null: none) and `total` (absent or
// null: 0). An answer that is no object, or items that are no list of
// objects, raises.
struct BoardPage {
  std::vector<BoardEntry> items;
  std::int64_t total = 0;
  static BoardPage fromJson(const nlohmann::json& body);
};

// The pager under a board: shown above one page of entries.
struct BoardPager {
  bool shown = false;
  std::string label;  // "Page 2 / 3"
  bool canGoBack = false;
  bool canGoOn = false;
};
BoardPager boardPager(int page, std::int64_t total);

std::string trimmed(std::string_view text);

// ---- demand board -----------------------------------------------------------

struct DemandLevelLook {
  engine::Color colour;
  std::string icon;
};
// `demand_level` in lower case ("" when absent or null).
std::string demandLevelOf(const nlohmann::json& entry);
DemandLevelLook demandLevelLook(const std::string& level);
// "High Demand", "Urgent Demand", " Demand" for an empty level.
std::string demandBadgeText(const std::string& level);
// The filter chip: "High demand".
std::string demandLevelChipText(const std::string& level);
// "All regions" when `region` is absent or null, else its text form.
std::string entryRegion(const nlohmann::json& entry);
// "500 kg" when `quantity_demanded` is present and not null.
std::optional<std::string> demandQuantityText(const nlohmann::json& entry);
// An ISO-8601 member read leniently, with the wall clock it was written in
// (a value written "+02:00" shows its own hour, not the local one); none when
// absent or unreadable.
std::optional<platform::DateTime> writtenDate(const nlohmann::json& entry, std::string_view key);
// A text member's text form, none when absent, null or empty.
std::optional<std::string> presentText(const nlohmann::json& entry, std::string_view key);

// The body of a buyer's post. The quantity has been checked by the form.
nlohmann::ordered_json demandPostBody(std::string_view description, double quantity, std::string_view unit,
                                      const platform::DateTime& postedAt);
// The quantity typed: a number above 0, else none.
std::optional<double> positiveNumber(std::string_view text);

// ---- price board ------------------------------------------------------------

// The average of the numeric `price_per_unit`s of `entries`; none when no
// entry has one.
std::optional<DecimalAmount> pageAveragePrice(const std::vector<nlohmann::json>& entries);
// Two decimals, a point, no grouping: "1250.50".
std::string averagePriceText(const DecimalAmount& average);
// "1250 MWK / kg" (the price as received, 0 when absent or null).
std::string priceEntryTitle(const nlohmann::json& entry);
// "Central • Dec 14, 2026", or the region alone without a readable date.
std::string priceEntrySubtitle(const nlohmann::json& entry);

// The values of the new-entry dialog and what each field refuses.
struct PriceEntryDraft {
  std::optional<std::int64_t> categoryId;
  std::string region;
  std::string price;
  std::string unit = "kg";
  std::string currency = "MWK";
  std::string source = "admin";
  platform::DateTime effectiveDate;  // sent as its local wall clock without a zone

  static std::optional<std::string> categoryError(const std::optional<std::int64_t>& categoryId);
  static std::optional<std::string> priceError(std::string_view price);
  static std::optional<std::string> unitError(std::string_view unit);
  bool valid() const;
  // The body of the POST, keys in the order the board expects; valid() only.
  nlohmann::ordered_json toJson() const;
};
// ---- one entry --------------------------------------------------------------

// What the demand and price cards and the detail sheet show of one entry.
struct BoardEntry {
  std::string demandLevel;  // demandLevelOf
  std::string region;       // entryRegion
  std::optional<std::string> quantityText;
  std::optional<platform::DateTime> effectiveDate;
  std::optional<platform::DateTime> createdAt;
  std::optional<std::string> categoryName;
  std::optional<std::string> buyerName;
  std::optional<std::string> description;
  std::optional<std::string> source;
  std::optional<DecimalAmount> pricePerUnit;  // a numeric price only
  std::string priceTitle;                     // priceEntryTitle
  std::string priceSubtitle;                  // priceEntrySubtitle

  static BoardEntry fromJson(const nlohmann::json& entry);
  bool operator==(const BoardEntry&) const = default;
};

// As pageAveragePrice of the entries' objects.
std::optional<DecimalAmount> pageAveragePrice(const std::vector<BoardEntry>& entries);

}  // namespace hub::market_intelligence
