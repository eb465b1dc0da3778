/*
 * Filters a farm's detailed records down to a window and condenses them into stat cards and chips.
 * The kind picks a row of a fixed table, which names the date member to filter on, and then one of
 * four summarizers. Each summarizer reads the count already stored in the shared summary and
 * appends its own cards, so the counts have to be set first. The banner text is built separately
 * from counts handed in by the caller.
 */
#include "features/farm_analytics/data/extended_records_analytics.h"

#include <algorithm>

#include "features/farm_analytics/data/record_fields.h"
#include "platform/intl/date_format.h"
#include "platform/intl/number_format.h"
#include "platform/json/json_values.h"
#include "shared/analytics/fetch_all_paged_farm_items.h"

namespace hub::farm_analytics {

using nlohmann::json;
using platform::DateTime;

namespace {

std::int64_t countAt(const json& row, const char* key) { return analytics::asInt(fieldOf(row, key)); }

std::string countText(std::int64_t v) { return std::to_string(v); }

// A status or type as its text, `fallback` when absent.
std::string textOr(const json& row, const char* key, const char* fallback) {
  const json& value = fieldOf(row, key);
  if (value.is_null()) return fallback;
  return platform::textAsReceived(value);
}

// Counts one more of a key, adding it at the end when new. The linear search over a vector keeps
// the order of first appearance, which a sorted map would lose: active, sold, active gives active
// 2, sold 1.
void tallyChip(std::vector<std::pair<std::string, std::int64_t>>& chips, const std::string& key) {
  auto it = std::find_if(chips.begin(), chips.end(), [&](const auto& c) { return c.first == key; });
  if (it == chips.end())
    chips.emplace_back(key, 1);
  else
    ++it->second;
}

// Eggs set covers every batch in the window, while the hatch figures cover just those that report
// a hatch. The average is the plain mean of the batch rates, not weighted by size: a batch of 100
// with 80 hatched and no stored rate gives 80, a second one with a stored rate of 60 makes the
// average 70.0%.
void summarizeIncubator(ExtendedRecordsSummary& s, const std::vector<json>& in) {
  std::int64_t set = 0, hatched = 0;
  double rates = 0;
  int reported = 0;
  for (const auto& batch : in) {
    const std::int64_t eggs = countAt(batch, "number_of_eggs");
    set += eggs;
    // A null count means no result yet, which differs from a reported 0. Skipping it keeps
    // unfinished batches from pulling the average down.
    if (fieldOf(batch, "eggs_hatched").is_null()) continue;
    const std::int64_t h = countAt(batch, "eggs_hatched");
    hatched += h;
    // A numeric rate on the record wins over one worked out from the counts.
    if (const json& rate = fieldOf(batch, "hatch_rate"); rate.is_number())
      rates += rate.get<double>();
    else if (eggs > 0)
      rates += static_cast<double>(h) / static_cast<double>(eggs) * 100;
    ++reported;
  }
  s.cards.push_back({"Batches started", countText(s.inWindow), "egg"});
  s.cards.push_back({"Eggs set", countText(set), "egg"});
  // With no reported batch the two hatch cards are left out, which also keeps the division below
  // from having a zero divisor.
  if (reported > 0) {
    s.cards.push_back({"Eggs hatched", countText(hatched), "check_circle_outline"});
    s.cards.push_back({"Avg hatch % (reported)", platform::formatFixed(rates / reported, 1) + "%", "percent"});
  }
}

void summarizeBirdBatches(ExtendedRecordsSummary& s, const std::vector<json>& in) {
  std::int64_t initial = 0, current = 0;
  for (const auto& batch : in) {
    initial += countAt(batch, "initial_quantity");
    current += countAt(batch, "current_quantity");
    tallyChip(s.chips, textOr(batch, "status", "unknown"));
  }
  s.chipsTitle = "By status";
  s.cards.push_back({"Batches started", countText(s.inWindow), "pets"});
  s.cards.push_back({"Initial birds (sum)", countText(initial), "add_circle_outline"});
  s.cards.push_back({"Current birds (sum)", countText(current), "groups"});
  // Without initial birds there is no base for a percentage, so the card shows a dash. Returning
  // here also guarantees that the upper bound of the clamp below is at least 1; std::clamp needs
  // its bounds in order.
  if (initial < 1) {
    s.cards.push_back({"Net change", "\u2014", "trending_down"});
    return;
  }
  // Going from 500 birds to 460 gives 40 fewer, shown as 8.0%. A flock that grew shows 0 instead
  // of a negative loss, and the loss cannot exceed the initial number.
  const std::int64_t fewer = std::clamp<std::int64_t>(initial - current, 0, initial);
  s.cards.push_back(
      {"Net change",
       platform::formatFixed(static_cast<double>(fewer) / static_cast<double>(initial) * 100, 1) + "% vs initial",
       "trending_down", countText(fewer) + " fewer than initial (snapshot)"});
}

void summarizeHealth(ExtendedRecordsSummary& s, const std::vector<json>& in) {
  for (const auto& treatment : in) tallyChip(s.chips, textOr(treatment, "treatment_type", "other"));
  s.chipsTitle = "By type";
  s.cards.push_back({"Treatments", countText(s.inWindow), "medical_services"});
}

void summarizeBreeding(ExtendedRecordsSummary& s, const std::vector<json>& in) {
  std::int64_t collected = 0, fertile = 0;
  for (const auto& record : in) {
    collected += countAt(record, "eggs_collected");
    fertile += countAt(record, "eggs_fertile");
  }
  s.cards.push_back({"Records", countText(s.inWindow), "favorite"});
  s.cards.push_back({"Eggs collected (sum)", countText(collected), "egg"});
  s.cards.push_back({"Fertile (sum)", countText(fertile), "check_circle_outline"});
  // The fertility card appears only when eggs were collected, as their sum is the divisor: 150
  // fertile of 200 gives 75.0%.
  if (collected >= 1)
    s.cards.push_back(
        {"Fertility (window)",
         platform::formatFixed(static_cast<double>(fertile) / static_cast<double>(collected) * 100, 1) + "%", "percent",
         "fertile \u00f7 collected in this range"});
}

}  // namespace

std::string toString(ExtendedFarmRecordsKind kind) {
  switch (kind) {
    case ExtendedFarmRecordsKind::incubator: return "ExtendedFarmRecordsKind.incubator";
    case ExtendedFarmRecordsKind::birdBatch: return "ExtendedFarmRecordsKind.birdBatch";
    case ExtendedFarmRecordsKind::healthTreatment: return "ExtendedFarmRecordsKind.healthTreatment";
    // Breaks out to the return after the switch, so the function returns a string on every path,
    // and a value outside the enum gets the breeding text too.
    case ExtendedFarmRecordsKind::breeding: break;
  }
  return "ExtendedFarmRecordsKind.breeding";
}

const ExtendedKindInfo& extendedKindInfo(ExtendedFarmRecordsKind kind) {
  // The rows are indexed by the enum's value, so their order must match ExtendedFarmRecordsKind: a
  // new kind needs its row at the same position. Being static, the table outlives the call and the
  // returned reference stays valid.
  static const ExtendedKindInfo kInfo[] = {
      {"Incubator analytics", "incubator-batches", "set_date", "No batches started in this window."},
      {"Bird batch analytics", "bird-batches", "start_date", "No batches started in this window."},
      {"Health & treatment analytics", "health-treatments", "treatment_date", "No treatments logged in this window."},
      {"Breeding analytics", "breeding-records", "record_date", "No breeding records in this window."},
  };
  return kInfo[static_cast<int>(kind)];
}

std::vector<json> recordsInWindow(ExtendedFarmRecordsKind kind, const DayWindow& window,
                                  const std::vector<json>& records) {
  const char* key = extendedKindInfo(kind).dateKey;
  std::vector<json> in;
  for (const auto& record : records) {
    const json& date = fieldOf(record, key);
    // Dropped before the date is parsed, because a missing date would otherwise be read as 1
    // January 1970 and could match a window that covers that day.
    if (date.is_null()) continue;
    const DateTime day = analytics::dateOnlyFromDynamic(date);
    if (day >= window.first && day <= window.last) in.push_back(record);
  }
  return in;
}

ExtendedRecordsSummary summarizeExtendedRecords(ExtendedFarmRecordsKind kind, const DayWindow& window,
                                                const std::vector<json>& records) {
  const auto in = recordsInWindow(kind, window, records);
  ExtendedRecordsSummary s;
  s.onFile = static_cast<int>(records.size());
  s.inWindow = static_cast<int>(in.size());
  // Both counts are already set, so the page can still tell how many records are on file when none
  // lies in the window. The empty card list marks that case.
  if (in.empty()) return s;
  switch (kind) {
    case ExtendedFarmRecordsKind::incubator: summarizeIncubator(s, in); break;
    case ExtendedFarmRecordsKind::birdBatch: summarizeBirdBatches(s, in); break;
    case ExtendedFarmRecordsKind::healthTreatment: summarizeHealth(s, in); break;
    case ExtendedFarmRecordsKind::breeding: summarizeBreeding(s, in); break;
  }
  return s;
}

// The number of days is printed as given and not worked out from the window, so the caller must
// pass values that agree.
std::string extendedBannerText(const DayWindow& window, int days, int onFile, int inWindow) {
  return "Showing records whose primary date falls in the last " + std::to_string(days) + " days (" +
         platform::formatDate(window.first, "yMMMd") + " \u2013 " + platform::formatDate(window.last, "yMMMd") + "). " +
         std::to_string(inWindow) + " in window \u00b7 " + std::to_string(onFile) +
         " total on file (all pages loaded).";
}

}  // namespace hub::farm_analytics
