/*
 * Converts between the twelve text inputs of an egg entry and the JSON of a daily log, and sorts a
 * day's entries into whole-farm and group ones. The inputs and the JSON keys are matched by
 * position: the key tables and the pointer lists from counts and prices run in the same order, and
 * putEggValues walks them together for new records, batch entries and edits alike. Texts must be
 * checked with firstError first, since the conversion throws on one it cannot read.
 */
#include "features/farm_records/data/egg_production_values.h"

#include <algorithm>

#include "features/farm_records/data/record_field_values.h"
#include "features/farm_records/data/recording_group.h"
#include "platform/json/json_values.h"
#include "platform/json/number_text.h"

namespace hub::farm_records {

using nlohmann::json;

namespace {

// The order must match counts() and the initializer in EggInputs::of. Swapping two keys here alone
// would store one count under another's name without any error.
const char* const kCountKeys[] = {"eggs_collected", "eggs_broken", "eggs_sold",  "eggs_stored",
                                  "egg_size_s",     "egg_size_m",  "egg_size_l", "egg_size_xl"};
const char* const kPriceKeys[] = {"egg_price_s_mwk", "egg_price_m_mwk", "egg_price_l_mwk", "egg_price_xl_mwk"};
// Small to extra large, the order in which EggInputs::zeros takes its four defaults.
const char* const kDefaultPriceKeys[] = {"default_egg_price_s_mwk", "default_egg_price_m_mwk",
                                         "default_egg_price_l_mwk", "default_egg_price_xl_mwk"};
// Keys removed from a loaded record before it is sent back. group_id is deliberately absent from
// the list, so an edited group entry stays with its group.
const char* const kNotSentBack[] = {"id",         "farm_id",   "created_at",    "updated_at",
                                    "group_name", "is_synced", "sync_timestamp"};

// The pointers refer into the given inputs and are valid only as long as that object lives.
std::vector<const std::string*> counts(const EggInputs& in) {
  return {&in.collected, &in.broken, &in.sold, &in.stored, &in.sizeS, &in.sizeM, &in.sizeL, &in.sizeXl};
}
std::vector<const std::string*> prices(const EggInputs& in) {
  return {&in.priceS, &in.priceM, &in.priceL, &in.priceXl};
}

// Overwrites the twelve egg keys and leaves the others alone. Collected "120" becomes
// eggs_collected 120, an empty count becomes 0, and an empty price becomes null, which keeps "no
// price" distinct from a price of 0.
void putEggValues(json& record, const EggInputs& inputs) {
  const auto c = counts(inputs);
  for (size_t i = 0; i < c.size(); ++i) record[kCountKeys[i]] = countValue(*c[i]);
  const auto p = prices(inputs);
  for (size_t i = 0; i < p.size(); ++i) record[kPriceKeys[i]] = optionalDecimalValue(*p[i]);
}

void putOtherFieldsEmpty(json& record) {
  record["feed_quantity"] = 0.0;
  for (const char* key : {"feed_type", "feed_brand", "feed_batch_id", "feed_cost_per_unit", "feeding_method"})
    record[key] = nullptr;
  record["mortality_count"] = 0;
  for (const char* key :
       {"mortality_reason", "weather_conditions", "temperature", "humidity", "activities", "observations", "notes"})
    record[key] = nullptr;
}

}  // namespace

EggInputs EggInputs::zeros(const std::vector<std::string>& defaults) {
  EggInputs in{"0", "0", "0", "0", "0", "0", "0", "0", "", "", "", ""};
  // A list of any other length is ignored as a whole and the prices stay empty, so indexing below
  // cannot run past the end.
  if (defaults.size() == 4) {
    in.priceS = defaults[0];
    in.priceM = defaults[1];
    in.priceL = defaults[2];
    in.priceXl = defaults[3];
  }
  return in;
}

EggInputs EggInputs::of(const json& record) {
  auto count = [&](const char* key) { return countText(platform::member(record, key)); };
  auto price = [&](const char* key) { return valueText(platform::member(record, key)); };
  return {count(kCountKeys[0]), count(kCountKeys[1]), count(kCountKeys[2]), count(kCountKeys[3]),
          count(kCountKeys[4]), count(kCountKeys[5]), count(kCountKeys[6]), count(kCountKeys[7]),
          price(kPriceKeys[0]), price(kPriceKeys[1]), price(kPriceKeys[2]), price(kPriceKeys[3])};
}

bool EggInputs::hasProduction() const {
  for (const std::string* c : counts(*this))
    if (platform::parseInteger(*c).value_or(0) > 0) return true;
  return false;
}

std::optional<std::string> EggInputs::firstError() const {
  // Counts are checked before prices, so with a bad count and a bad price the count's message is
  // returned.
  for (const std::string* c : counts(*this))
    if (auto error = countFieldError(*c)) return error;
  for (const std::string* p : prices(*this))
    if (auto error = priceFieldError(*p)) return error;
  return std::nullopt;
}

std::vector<std::string> defaultEggPriceTexts(const json& profile) {
  std::vector<std::string> texts;
  for (const char* key : kDefaultPriceKeys) texts.push_back(valueText(platform::member(profile, key)));
  return texts;
}

json newWholeFarmEggRecord(std::int64_t farmId, const std::string& dayIso, const EggInputs& inputs) {
  json record = {{"farm_id", farmId}, {"log_date", dayIso}};
  putEggValues(record, inputs);
  putOtherFieldsEmpty(record);
  return record;
}

json newGroupEggRecord(std::int64_t farmId, const json& groupId, const std::string& dayIso, const EggInputs& inputs) {
  json record = newWholeFarmEggRecord(farmId, dayIso, inputs);
  record["group_id"] = groupId;
  return record;
}

json eggBatchEntry(const json& groupId, const std::string& dayIso, const EggInputs& inputs) {
  // Unlike a full new record, an entry has no farm_id and leaves out the feed, weather and note
  // keys that would be null.
  json entry = {{"group_id", groupId}, {"log_date", dayIso}};
  putEggValues(entry, inputs);
  entry["feed_quantity"] = 0.0;
  entry["mortality_count"] = 0;
  return entry;
}

json mergeEggRecordForPut(const json& record, const std::string& dayIso, const EggInputs& inputs) {
  // Works on a copy, so the loaded record is unchanged. Anything but an object starts from an
  // empty one, because erasing by key or adding keys would throw on an array or a text.
  json body = record.is_object() ? record : json::object();
  for (const char* key : kNotSentBack) body.erase(key);
  body["log_date"] = dayIso;
  putEggValues(body, inputs);
  return body;
}

EggDay classifyEggDay(std::vector<json> entries) {
  std::vector<json> whole, grouped;
  for (auto& e : entries) (recordGroupIdOf(e) ? grouped : whole).push_back(std::move(e));
  // Each entry in grouped has a group id, so the dereference is valid. The stable sort keeps
  // entries of the same group in their given order. Groups 5, none, 2 come out as none, 2, 5 with
  // kind mixed.
  std::stable_sort(grouped.begin(), grouped.end(),
                   [](const json& a, const json& b) { return *recordGroupIdOf(a) < *recordGroupIdOf(b); });
  EggDay day;
  day.kind = whole.empty() && grouped.empty() ? EggDay::Kind::empty
             : grouped.empty()                ? EggDay::Kind::wholeFarm
             : whole.empty()                  ? EggDay::Kind::groups
                                              : EggDay::Kind::mixed;
  day.entries = std::move(whole);
  for (auto& e : grouped) day.entries.push_back(std::move(e));
  return day;
}

std::int64_t eggDayTotal(const std::vector<std::string>& collected) {
  std::int64_t total = 0;
  // The texts "30", "abc" and "12" give 42, so a running total can be shown while a row is still
  // being typed.
  for (const auto& text : collected) total += platform::parseInteger(text).value_or(0);
  return total;
}

}  // namespace hub::farm_records
