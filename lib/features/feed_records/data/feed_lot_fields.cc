/*
 * Reads single fields of a lot's JSON, converts between picked days and stored UTC timestamps, and
 * builds the bodies for creating and editing a lot. Days go out through the two usage timestamp
 * functions and come back through feedLotTimestamp and utcCalendarDay, so both directions must
 * keep to UTC. The two bodies share the cost check but differ on empty values: creating leaves out
 * an empty cost, editing sends null for it.
 */
#include "features/feed_records/data/feed_lot_fields.h"

#include <algorithm>

#include "core/utils/decimal_amount.h"
#include "core/utils/format_utils.h"
#include "core/utils/text.h"
#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_group.h"
#include "features/feed_records/data/feed_lot.h"
#include "platform/intl/date_format.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::feed_records {

using farm_records::groupIdValue;
using farm_records::optionalTextValue;

using nlohmann::json;

const std::vector<std::pair<std::string, std::string>>& feedTypeOptions() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::pair<std::string, std::string>> options = {
      {"starter", "Starter"}, {"grower", "Grower"}, {"layer", "Layer"}, {"broiler", "Broiler"}, {"custom", "Custom"}};
  return options;
}

std::string feedLotName(const json& lot) {
  auto name = platform::stringAt(lot, "feed_name");
  return name ? *name : "Feed";
}

std::string feedLotScopeLabel(const json& lot) {
  const json* scope = platform::member(lot, "scope");
  if (!scope || scope->is_null()) return "—";
  if (*scope == "whole_farm") return "Whole farm";
  if (*scope == "groups") return "Selected groups";
  return platform::textAsReceived(*scope);
}

std::vector<std::int64_t> feedLotGroupIds(const json& lot) {
  std::vector<std::int64_t> ids;
  const json* list = platform::member(lot, "group_ids");
  if (!list || !list->is_array()) return ids;
  for (const json& item : *list) {
    auto id = groupIdValue(item);
    // The first occurrence sets the position: 3, 5, 3 gives 3, 5. That order matters, as
    // applyFeedLot falls back to the first id.
    if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
  }
  return ids;
}

std::optional<platform::DateTime> feedLotTimestamp(const json& lot, const char* key) {
  auto text = platform::stringAt(lot, key);
  // The stored value must itself be a JSON string, so text read from another kind of value is not
  // parsed as a date.
  if (!text || !platform::member(lot, key)->is_string()) return std::nullopt;
  return platform::DateTime::parseIso(*text);
}

engine::CalendarDate utcCalendarDay(const platform::DateTime& timestamp) {
  // Converted before the fields are taken: 01:00 on March 6 at +02:00 is 23:00 UTC on March 5, so
  // the day is March 5.
  const auto utc = timestamp.toUtc();
  return {utc.year(), utc.month(), utc.day()};
}

std::string usageStartTimestamp(engine::CalendarDate day) {
  return platform::DateTime::utc(day.year, day.month, day.day).toIso8601();
}

std::string usageEndTimestamp(engine::CalendarDate day) {
  // The last day counts in full, so a period that starts and ends on one day runs from 00:00:00 to
  // 23:59:59.
  return platform::DateTime::utc(day.year, day.month, day.day, 23, 59, 59).toIso8601();
}

std::string pickedDayText(engine::CalendarDate day) {
  return platform::formatDate(platform::DateTime::local(day.year, day.month, day.day), "yMMMd");
}

engine::CalendarDate localDayFromToday(int days) {
  // Follows the local clock, which can already be a day ahead of or still behind the UTC date.
  const auto day = platform::DateTime::now().addDays(days);
  return {day.year(), day.month(), day.day()};
}

namespace {

std::string utcDayText(const platform::DateTime& timestamp) { return formatUtcCalendarDate(timestamp); }

}  // namespace

std::string feedLotListSubtitle(const json& lot) {
  const json* kg = platform::member(lot, "total_quantity_kg");
  std::string text =
      feedLotScopeLabel(lot) + " · " + (kg && !kg->is_null() ? platform::textAsReceived(*kg) : "?") + " kg · ";
  auto start = feedLotTimestamp(lot, "usage_start");
  text += start ? utcDayText(*start) : "?";
  if (auto end = feedLotTimestamp(lot, "usage_end")) text += " → " + utcDayText(*end);
  return text;
}

std::optional<std::string> usagePeriodError(engine::CalendarDate start, std::optional<engine::CalendarDate> end) {
  // An end on the start day passes, and so does a period left open.
  if (end && *end < start) return std::string(kUsageEndBeforeStart);
  return std::nullopt;
}

namespace {

// A typed cost greater than 0, else none.
std::optional<DecimalAmount> positiveCost(const std::string& typed) {
  // Surrounding spaces are dropped first; zero, a negative amount and unreadable text all count as
  // no cost.
  auto cost = DecimalAmount::parse(trim(typed));
  if (cost && cost->sign() > 0) return cost;
  return std::nullopt;
}

}  // namespace

json feedLotCreateBody(const NewFeedLot& lot) {
  json body = json::object();
  body["feed_name"] = trim(lot.name);
  body["feed_type"] = lot.feedType;
  body["total_quantity_kg"] = lot.totalQuantityKg;
  body["usage_start"] = usageStartTimestamp(lot.start);
  // An open end is sent as an explicit null, whereas empty notes or cost leave their keys out
  // below.
  body["usage_end"] = lot.end ? json(usageEndTimestamp(*lot.end)) : json(nullptr);
  body["scope"] = lot.wholeFarm ? "whole_farm" : "groups";
  // Ticked groups are ignored for a whole-farm lot, so ids left over from an earlier choice are
  // not sent.
  if (!lot.wholeFarm) body["group_ids"] = lot.groupIds;
  if (auto notes = trim(lot.notes); !notes.empty()) body["notes"] = notes;
  if (auto cost = positiveCost(lot.purchaseCost)) body["total_purchase_cost_mwk"] = cost->toJson();
  return body;
}

FeedLotChange feedLotChangeFrom(const json& lot, engine::CalendarDate today) {
  // Goes through the full record, so the dialog starts from the same values whether a page holds
  // JSON or a FeedLot.
  return FeedLot::fromJson(lot).changeFrom(today);
}

json feedLotEditBody(const FeedLotChange& change) {
  // All five keys are set on each edit, so the change must carry the stored values of fields the
  // user left alone. Type, quantity, scope and groups are not part of an edit.
  json body = json::object();
  body["feed_name"] = trim(change.name);
  body["notes"] = optionalTextValue(trim(change.notes));
  body["usage_start"] = usageStartTimestamp(change.start);
  auto cost = positiveCost(change.purchaseCost);
  body["total_purchase_cost_mwk"] = cost ? cost->toJson() : json(nullptr);
  body["usage_end"] = change.end ? json(usageEndTimestamp(*change.end)) : json(nullptr);
  return body;
}

}  // namespace hub::feed_records
