/*
 * Decodes the rows of the price and demand boards, words them for the list, and turns the typed
 * fields of the add dialog into a request body. Input goes through checkBoardEntry first, then
 * boardEntryDraft, then body(); the draft step has fallbacks but no refusals, so it relies on the
 * check having passed. The kind picks which fields are read at each step and has to be the same in
 * all three calls.
 */
#include "features/admin/data/board_entry.h"

#include <charconv>
#include <cstdio>

#include "core/utils/text.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_fields.h"

namespace hub::admin {

using nlohmann::json;

namespace {

// The whole text has to be the number: "12" gives 12, while "", "12kg", "1.5" and a value beyond
// 64 bits give none. std::from_chars skips no leading space, so callers trim first.
std::optional<std::int64_t> wholeNumber(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace

BoardEntry BoardEntry::fromJson(const json& json) {
  platform::requireObject(json, "board entry");
  BoardEntry entry;
  // An id of another type, such as the text "7", leaves the entry without one instead of failing
  // the row.
  if (auto id = json.find("id"); id != json.end() && id->is_number_integer()) entry.id = id->get<std::int64_t>();
  entry.categoryId = platform::optionalAsReceived(json, "category_id").value_or("");
  entry.region = platform::optionalAsReceived(json, "region");
  entry.unit = platform::optionalAsReceived(json, "unit").value_or("");
  entry.effectiveDate = platform::optionalDate(json, "effective_date");
  entry.pricePerUnit = platform::optionalAsReceived(json, "price_per_unit").value_or("");
  entry.currency = platform::optionalAsReceived(json, "currency").value_or("MWK");
  entry.demandLevel = platform::optionalAsReceived(json, "demand_level").value_or("");
  entry.quantityDemanded = platform::optionalAsReceived(json, "quantity_demanded");
  return entry;
}

std::string BoardEntry::title(MarketIntelKind kind) const {
  if (kind == MarketIntelKind::price) return pricePerUnit + " " + currency + " / " + unit;
  return demandLevel + " demand \u00b7 " + quantityDemanded.value_or("-") + " " + unit;
}

std::string BoardEntry::subtitle() const {
  std::string out = "Cat #" + categoryId + " \u00b7 " + region.value_or("All regions");
  if (effectiveDate) out += " \u00b7 " + platform::formatDate(*effectiveDate, "yMMMd");
  return out;
}

std::string BoardEntryDraft::body(MarketIntelKind kind) const {
  // The ordered type keeps the keys as inserted; plain nlohmann::json would sort them by name.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["category_id"] = categoryId;
  out["unit"] = unit;
  out["region"] = region ? nlohmann::ordered_json(*region) : nlohmann::ordered_json(nullptr);
  out["effective_date"] = effectiveDate;
  if (kind == MarketIntelKind::price) {
    out["price_per_unit"] = price.toJson();
    out["currency"] = "MWK";
  } else {
    out["demand_level"] = demandLevel;
    out["quantity_demanded"] = quantity ? nlohmann::ordered_json(quantity->toJson()) : nlohmann::ordered_json(nullptr);
  }
  return out.dump();
}

BoardEntryErrors checkBoardEntry(MarketIntelKind kind, const BoardEntryInput& input) {
  BoardEntryErrors errors;
  const auto category = wholeNumber(trim(input.categoryId));
  // A negative number parses, so the range needs its own test besides the parse.
  if (!category || *category <= 0) errors.categoryId = kBoardCategoryRefused;
  if (kind == MarketIntelKind::price) {
    const auto price = DecimalAmount::parse(trim(input.price));
    if (!price || *price <= DecimalAmount()) errors.price = kBoardPriceRefused;
  } else if (const std::string quantity = trim(input.quantity); !quantity.empty()) {
    // Reached only for a typed quantity: an empty one passes and is later sent as null. "0" is
    // accepted here, whereas a price of 0 is refused.
    const auto amount = DecimalAmount::parse(quantity);
    if (!amount || *amount < DecimalAmount()) errors.quantity = kBoardQuantityRefused;
  }
  return errors;
}

BoardEntryDraft boardEntryDraft(MarketIntelKind kind, const BoardEntryInput& input, const platform::DateTime& now) {
  BoardEntryDraft draft;
  // For checked input the fallback is never used; it only gives the optional a value to unwrap.
  draft.categoryId = wholeNumber(trim(input.categoryId)).value_or(1);
  draft.unit = trim(input.unit);
  if (std::string region = trim(input.region); !region.empty()) draft.region = std::move(region);
  draft.effectiveDate = boardEffectiveDate(now);
  if (kind == MarketIntelKind::price) {
    draft.price = DecimalAmount::parse(trim(input.price)).value_or(DecimalAmount());
  } else {
    draft.demandLevel = input.demandLevel;
    if (std::string quantity = trim(input.quantity); !quantity.empty()) draft.quantity = DecimalAmount::parse(quantity);
  }
  return draft;
}

std::string boardEffectiveDate(const platform::DateTime& now) {
  const platform::DateTime local = now.toLocal();
  char text[32];
  // A four-digit year gives 23 characters and the terminator, which fits the buffer of 32.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.year(), local.month(), local.day(),
                local.hour(), local.minute(), local.second(), local.millisecond());
  return text;
}

}  // namespace hub::admin
