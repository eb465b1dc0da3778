/*
 * Turns the JSON of the demand and price boards into records and display text, and builds the
 * queries and bodies that go the other way. BoardPage::fromJson hands each item to
 * BoardEntry::fromJson, which runs the single-field readers once and keeps their results, so later
 * code needs no JSON. Wrong shapes of a whole answer throw, while a missing or null field falls
 * back to a default text or to none. New price entries are checked by PriceEntryDraft, whose
 * toJson refuses a draft that is not valid.
 */
#include "features/market_intelligence/data/board_entries.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::market_intelligence {

using nlohmann::json;

// A null body counts as no categories, but any other body that is not an array throws. A single
// unusable element is skipped and the rest of the list is kept.
std::vector<MarketCategory> MarketCategory::listFromJson(const json& body) {
  if (body.is_null()) return {};
  if (!body.is_array()) throw std::runtime_error("The categories are not a list");
  std::vector<MarketCategory> out;
  for (const auto& item : body) {
    const auto id = platform::intAt(item, "id");
    if (!item.is_object() || !id) continue;
    const json* name = platform::member(item, "name");
    out.push_back({*id, name && !name->is_null() ? platform::textAsReceived(*name) : "Category"});
  }
  return out;
}

// The first match wins if an id occurs twice.
std::string categoryName(const std::vector<MarketCategory>& categories, std::int64_t id) {
  for (const auto& c : categories)
    if (c.id == id) return c.name;
  return "Category";
}

std::string trimmed(std::string_view text) {
  // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
  // for bytes outside ASCII.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::vector<std::pair<std::string, std::string>> boardQuery(const BoardFilters& filters) {
  std::vector<std::pair<std::string, std::string>> query{{"page", std::to_string(filters.page)},
                                                         {"page_size", std::to_string(kBoardPageSize)}};
  if (filters.categoryId) query.emplace_back("category_id", std::to_string(*filters.categoryId));
  if (filters.demandLevel) query.emplace_back("demand_level", *filters.demandLevel);
  if (const std::string region = trimmed(filters.region); !region.empty()) query.emplace_back("region", region);
  return query;
}

// Stricter than the category list: one item that is not an object fails the whole page instead of
// being dropped.
BoardPage BoardPage::fromJson(const json& body) {
  if (!body.is_object()) throw std::runtime_error("The board answer is not a record");
  BoardPage page;
  if (const json* items = platform::member(body, "items"); items && !items->is_null()) {
    if (!items->is_array()) throw std::runtime_error("The board's items are not a list");
    for (const auto& item : *items) {
      if (!item.is_object()) throw std::runtime_error("The board holds an entry that is not a record");
      page.items.push_back(BoardEntry::fromJson(item));
    }
  }
  page.total = platform::intAt(body, "total").value_or(0);
  return page;
}

BoardPager boardPager(int page, std::int64_t total) {
  BoardPager pager;
  pager.shown = total > kBoardPageSize;
  // Division rounded up: a total of 41 gives (41 + 19) / 20 = 3 pages, and 40 gives 59 / 20 = 2.
  const std::int64_t pages = (total + kBoardPageSize - 1) / kBoardPageSize;
  pager.label = "Page " + std::to_string(page) + " / " + std::to_string(pages);
  pager.canGoBack = page > 1;
  // Widened to 64 bits before multiplying, so a large page number cannot overflow int. With a
  // total of 41, page 2 can go on (40 < 41) and page 3 cannot (60 < 41 is false).
  pager.canGoOn = static_cast<std::int64_t>(page) * kBoardPageSize < total;
  return pager;
}

// Lower case lets demandLevelLook compare exactly, so "HIGH" and "High" get the same look.
std::string demandLevelOf(const json& entry) {
  const json* level = platform::member(entry, "demand_level");
  std::string text = level && !level->is_null() ? platform::textAsReceived(*level) : std::string();
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Expects the lower-case form from demandLevelOf. Unknown and empty levels share the flat icon of
// "medium" but have their own colour.
DemandLevelLook demandLevelLook(const std::string& level) {
  if (level == "high") return {0xFFC62828, "trending_up"};
  if (level == "medium") return {0xFFF9A825, "trending_flat"};
  if (level == "low") return {0xFF43A047, "trending_down"};
  return {0xFF78716C, "trending_flat"};
}

namespace {

// Changes the first character alone, so "very high" becomes "Very high".
std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string demandBadgeText(const std::string& level) { return capitalised(level) + " Demand"; }

std::string demandLevelChipText(const std::string& level) { return capitalised(level) + " demand"; }

std::string entryRegion(const json& entry) {
  const json* region = platform::member(entry, "region");
  return region && !region->is_null() ? platform::textAsReceived(*region) : "All regions";
}

std::optional<std::string> demandQuantityText(const json& entry) {
  const json* quantity = platform::member(entry, "quantity_demanded");
  if (!quantity || quantity->is_null()) return std::nullopt;
  const json* unit = platform::member(entry, "unit");
  return platform::textAsReceived(*quantity) + " " +
         (unit && !unit->is_null() ? platform::textAsReceived(*unit) : std::string());
}

// The result is for display: its fields show the writer's clock but it is marked UTC, so for a
// value with an offset it is not the real instant. "2026-03-01T23:30:00+02:00" comes back as 23:30
// UTC, although the instant is 21:30 UTC.
std::optional<platform::DateTime> writtenDate(const json& entry, std::string_view key) {
  const json* value = platform::member(entry, key);
  if (!value || !value->is_string()) return std::nullopt;
  const std::string text = trimmed(value->get<std::string>());
  const auto parsed = platform::DateTime::parseIso(text);
  if (!parsed) return std::nullopt;
  if (!parsed->isUtc()) return parsed;
  // Shift the instant by the offset it was written with, and read it in UTC:
  // its fields are then the wall clock of the writer's zone.
  const auto time = text.find_first_of("Tt ");
  // The search starts at the time separator, since the hyphens of the date would otherwise be
  // taken for the sign of an offset.
  const auto sign = time == std::string::npos ? std::string::npos : text.find_first_of("+-", time);
  if (sign == std::string::npos) return parsed;  // "Z"
  // Parses the text before the sign alone, here "2026-03-01T23:30:00", to get the fields as
  // written. If that part cannot be read, the UTC reading is returned instead.
  const auto local = platform::DateTime::parseIso(text.substr(0, sign));
  if (!local) return parsed;
  return platform::DateTime::utc(local->year(), local->month(), local->day(), local->hour(), local->minute(),
                                 local->second(), local->microsecond());
}

// The text is not trimmed, so a value of blanks counts as present.
std::optional<std::string> presentText(const json& entry, std::string_view key) {
  const json* value = platform::member(entry, key);
  if (!value || value->is_null()) return std::nullopt;
  std::string text = platform::textAsReceived(*value);
  if (text.empty()) return std::nullopt;
  return text;
}

// Shared by priceError and PriceEntryDraft::toJson, so the text a draft accepts and the number it
// sends follow one rule. Zero and negative numbers give none.
std::optional<double> positiveNumber(std::string_view text) {
  const auto value = platform::parseNumber(text);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

// The ordered JSON type keeps the keys in insertion order. The level is fixed at "medium", and the
// date goes out in UTC, unlike the local time of a price entry.
nlohmann::ordered_json demandPostBody(std::string_view description, double quantity, std::string_view unit,
                                      const platform::DateTime& postedAt) {
  nlohmann::ordered_json body;
  body["description"] = trimmed(description);
  body["quantity_demanded"] = quantity;
  body["unit"] = trimmed(unit);
  body["demand_level"] = "medium";
  body["effective_date"] = postedAt.toUtc().toIso8601();
  return body;
}

namespace {

// A price sent as a string such as "1200" gives none here, so it stays out of the average, though
// priceEntryTitle still shows it.
std::optional<DecimalAmount> numericPrice(const json& entry) {
  const json* price = platform::member(entry, "price_per_unit");
  return price && price->is_number() ? DecimalAmount::fromJson(*price) : std::nullopt;
}

// Entries without a price are skipped, not counted as 0: prices of 100, none and 200 give 300 / 2
// = 150. The check for a zero count also guards the division.
std::optional<DecimalAmount> averageOf(const std::vector<std::optional<DecimalAmount>>& prices) {
  DecimalAmount sum;
  int count = 0;
  for (const auto& amount : prices) {
    if (!amount) continue;
    sum += *amount;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum.dividedBy(count, 2);
}

}  // namespace

std::optional<DecimalAmount> pageAveragePrice(const std::vector<json>& entries) {
  std::vector<std::optional<DecimalAmount>> prices;
  for (const auto& entry : entries) prices.push_back(numericPrice(entry));
  return averageOf(prices);
}

// BoardEntry::fromJson filled pricePerUnit through numericPrice, so this gives the same average as
// the overload on raw entries.
std::optional<DecimalAmount> pageAveragePrice(const std::vector<BoardEntry>& entries) {
  std::vector<std::optional<DecimalAmount>> prices;
  for (const auto& entry : entries) prices.push_back(entry.pricePerUnit);
  return averageOf(prices);
}

BoardEntry BoardEntry::fromJson(const json& entry) {
  BoardEntry e;
  e.demandLevel = demandLevelOf(entry);
  e.region = entryRegion(entry);
  e.quantityText = demandQuantityText(entry);
  e.effectiveDate = writtenDate(entry, "effective_date");
  e.createdAt = writtenDate(entry, "created_at");
  e.categoryName = presentText(entry, "category_name");
  e.buyerName = presentText(entry, "buyer_name");
  e.description = presentText(entry, "description");
  e.source = presentText(entry, "source");
  e.pricePerUnit = numericPrice(entry);
  e.priceTitle = priceEntryTitle(entry);
  e.priceSubtitle = priceEntrySubtitle(entry);
  return e;
}

std::string averagePriceText(const DecimalAmount& average) { return average.fixed(2); }

// Works on the price as received, not on numericPrice, so a price in text form keeps its wording.
std::string priceEntryTitle(const json& entry) {
  const json* price = platform::member(entry, "price_per_unit");
  const auto text = [&](std::string_view key) {
    const json* v = platform::member(entry, key);
    return v && !v->is_null() ? platform::textAsReceived(*v) : std::string();
  };
  return (price && !price->is_null() ? platform::textAsReceived(*price) : "0") + " " + text("currency") + " / " +
         text("unit");
}

std::string priceEntrySubtitle(const json& entry) {
  std::string out = entryRegion(entry);
  if (const auto date = writtenDate(entry, "effective_date")) out += " • " + platform::formatDate(*date, "MMM d, yyyy");
  return out;
}

std::optional<std::string> PriceEntryDraft::categoryError(const std::optional<std::int64_t>& categoryId) {
  if (!categoryId) return "Select a category";
  return std::nullopt;
}

// Used field by field by valid() too, so a message and the overall verdict cannot disagree.
std::optional<std::string> PriceEntryDraft::priceError(std::string_view price) {
  if (!positiveNumber(price)) return "Enter a valid price";
  return std::nullopt;
}

std::optional<std::string> PriceEntryDraft::unitError(std::string_view unit) {
  if (trimmed(unit).empty()) return "Required";
  return std::nullopt;
}

bool PriceEntryDraft::valid() const { return !categoryError(categoryId) && !priceError(price) && !unitError(unit); }

// The check at the top is what allows categoryId and the parsed price to be dereferenced below.
// Texts are trimmed here, not in the draft; a blank region or source is sent as null.
nlohmann::ordered_json PriceEntryDraft::toJson() const {
  if (!valid()) throw std::logic_error("An invalid price entry is not sent");
  const auto orNull = [](std::string_view text) {
    const std::string t = trimmed(text);
    return t.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(t);
  };
  const std::string cur = trimmed(currency);
  nlohmann::ordered_json body;
  body["category_id"] = *categoryId;
  body["region"] = orNull(region);
  body["price_per_unit"] = *positiveNumber(price);
  body["unit"] = trimmed(unit);
  // A currency left blank falls back to the draft's own default instead of null.
  body["currency"] = cur.empty() ? "MWK" : cur;
  body["source"] = orNull(source);
  body["effective_date"] = effectiveDate.toLocal().toIso8601();
  return body;
}

}  // namespace hub::market_intelligence
