/*
 * Answers a question by looking for keywords in its lower-cased text and filling in a fixed
 * sentence. The newest rows are selected first and their totals taken, then the first matching
 * keyword picks the answer. Questions about a drop go to dipCheck, which compares two weeks within
 * the same selection. Nothing is kept between calls.
 */
#include "core/ai/engines/ask_farm_engine.h"

#include <algorithm>

#include "core/utils/text.h"
#include "platform/intl/number_format.h"

namespace hub::ai {

using platform::DateTime;
using platform::formatFixed;

namespace {

// Rows of the last 7 days (today and the 6 before it) against the 7 days
// before those, by row, not by day. Both bounds keep the time of day and
// are counted on the calendar, so a week stays 7 days across a DST change.
std::string dipCheck(const std::vector<const offline::LocalDailyFarmLog*>& recent) {
  // The clock is read once so that both bounds derive from the same moment.
  const DateTime now = DateTime::now();
  const DateTime since7 = now.addDays(-7), since14 = now.addDays(-14);
  std::int64_t lastSum = 0, lastCount = 0, priorSum = 0, priorCount = 0;
  for (const auto* row : recent) {
    // At 10:00 on the 15th the bound is 10:00 on the 8th, so a row stamped midnight on the 8th
    // falls into the earlier week.
    if (row->logDate >= since7) {
      lastSum += row->eggsCollected;
      ++lastCount;
    } else if (row->logDate >= since14) {
      priorSum += row->eggsCollected;
      ++priorCount;
    }
  }
  const double lastAvg = lastCount ? static_cast<double>(lastSum) / static_cast<double>(lastCount) : 0;
  // With no rows in the earlier week the average stays 0, which avoids dividing by zero and keeps
  // the test below from reporting a dip.
  const double priorAvg = priorCount ? static_cast<double>(priorSum) / static_cast<double>(priorCount) : 0;
  // A dip needs a fall of more than a tenth: against an earlier average of 100, 89 is reported and
  // 95 is not.
  if (priorAvg > 0 && lastAvg < 0.9 * priorAvg)
    return "Egg production dipped: last 7 log-days average " + formatFixed(lastAvg, 0) + " vs prior week " +
           formatFixed(priorAvg, 0) + ". Check feed, mortality, and notes in daily logs.";
  return "No strong downward trend in the last two weeks of cached logs.";
}

// Matches anywhere in the text, so "egg" also finds "eggs"; `word` must be lower case because the
// question has been lowered.
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

AskFarmResult AskFarmEngine::ask(const std::vector<offline::LocalDailyFarmLog>& logs,
                                 const std::string& question) const {
  const std::string q = toLowerCase(trim(question));
  if (q.empty()) return {"Enter a question about your farm logs.", {}};
  if (logs.empty()) return {"No daily logs cached on this device. Sync while online, then try again.", {}};

  // Rows are sorted by reference: a cached row carries its whole server record.
  std::vector<const offline::LocalDailyFarmLog*> recent;
  recent.reserve(logs.size());
  // The pointers refer into `logs`, which must stay unchanged while `recent` is in use.
  for (const auto& row : logs) recent.push_back(&row);
  // Newest first, so the cut below drops the oldest rows; rows with equal dates keep their given
  // order.
  std::stable_sort(recent.begin(), recent.end(), [](const auto* a, const auto* b) { return a->logDate > b->logDate; });
  if (recent.size() > kRecentRows) recent.resize(kRecentRows);
  // At least 1, because empty logs returned above; the average below relies on that.
  const auto n = static_cast<std::int64_t>(recent.size());
  std::int64_t totalEggs = 0, totalMortality = 0;
  for (const auto* row : recent) {
    totalEggs += row->eggsCollected;
    totalMortality += row->mortalityCount;
  }

  std::string answer;
  // The order of the tests settles questions with several keywords: "why did feed drop" gets the
  // dip check, not the feed answer.
  if (has(q, "drop") || (has(q, "why") && has(q, "egg")))
    answer = dipCheck(recent);
  else if (has(q, "feed"))
    answer = "Review feed efficiency in AI Tools insights and feed records when online.";
  else if (has(q, "mortality") || has(q, "dead"))
    answer = "Total mortality in cached logs: " + std::to_string(totalMortality) + " across " + std::to_string(n) +
             " entries.";
  else if (has(q, "forecast") || has(q, "next week"))
    answer = "Open Offline Forecast in AI Tools for a 14-day projection from cached data.";
  else
    answer = "Based on " + std::to_string(n) + " recent log entries: total eggs " + std::to_string(totalEggs) +
             ", avg " + formatFixed(static_cast<double>(totalEggs) / static_cast<double>(n), 1) +
             "/entry, mortality events " + std::to_string(totalMortality) + ".";
  return {answer, {"daily_farm_logs"}};
}

}  // namespace hub::ai
