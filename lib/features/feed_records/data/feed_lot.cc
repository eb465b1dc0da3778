/*
 * Turns a lot's JSON into a record with its display texts already made, so pages need not go back
 * to the JSON. The reading fills the plain fields first, then derives the picker label, the scope
 * flags and the edit values from them and the lot. The start day stays apart from the edit values
 * until changeFrom is given today's date.
 */
#include "features/feed_records/data/feed_lot.h"

#include "core/utils/decimal_amount.h"
#include "features/feed_records/data/feed_lot_choice.h"
#include "platform/json/json_values.h"

namespace hub::feed_records {

using nlohmann::json;

FeedLot FeedLot::fromJson(const json& lot) {
  FeedLot read{.id = platform::intAt(lot, "id"),
               .feedName = platform::stringAt(lot, "feed_name"),
               .name = feedLotName(lot),
               .groupIds = feedLotGroupIds(lot),
               .notes = platform::stringAt(lot, "notes"),
               .listSubtitle = feedLotListSubtitle(lot),
               .summaryLine = feedLotSummaryLine(lot),
               .dateLine = feedLotDateLine(lot)};
  // The id is shown as received, even if it could not be read as an integer; the member check
  // keeps the const lookup from asking for a missing key.
  read.pickerLabel = read.feedName
                         ? *read.feedName
                         : "Lot #" + platform::textAsReceived(platform::member(lot, "id") ? lot["id"] : json());
  if (const json* type = platform::member(lot, "feed_type"); type && !type->is_null())
    if (std::string text = platform::textAsReceived(*type); !text.empty()) read.feedType = text;
  // A missing or unknown scope leaves both flags false, so the two are not opposites.
  if (const json* scope = platform::member(lot, "scope")) {
    read.wholeFarm = *scope == "whole_farm";
    read.groupScope = *scope == "groups";
  }
  read.edit.name = read.feedName.value_or("");
  if (const json* cost = platform::member(lot, "total_purchase_cost_mwk"))
    if (auto amount = DecimalAmount::fromJson(*cost)) {
      std::string text = amount->exactText();
      // A whole amount gets a decimal part for the edit field: "500" becomes "500.0", while "12.5"
      // stays.
      if (text.find('.') == std::string::npos) text += ".0";
      read.edit.purchaseCost = text;
    }
  read.edit.notes = read.notes.value_or("");
  if (auto start = feedLotTimestamp(lot, "usage_start")) read.startDay = utcCalendarDay(*start);
  if (auto end = feedLotTimestamp(lot, "usage_end")) read.edit.end = utcCalendarDay(*end);
  return read;
}

FeedLotChange FeedLot::changeFrom(engine::CalendarDate today) const {
  FeedLotChange change = edit;
  change.start = startDay.value_or(today);
  return change;
}

FeedLotAnalytics FeedLotAnalytics::fromJson(const json& analytics) {
  return {.metrics = feedLotMetrics(analytics), .remainingKg = remainingKgOf(analytics)};
}

}  // namespace hub::feed_records
