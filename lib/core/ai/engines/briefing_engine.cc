/*
 * Builds the briefing by running checks in a fixed order, each adding at most one line per
 * finding, and then composes the greeting. The log checks share one map of totals by day, looked
 * up with day keys counted back from today.
 */
#include "core/ai/engines/briefing_engine.h"

#include <algorithm>

#include "core/ai/engines/farm_analytics_math.h"

namespace hub::ai {

using platform::DateTime;

MorningBriefingResult BriefingEngine::generate(const std::string& farmName,
                                               const std::vector<offline::LocalDailyFarmLog>& logs,
                                               const std::vector<FarmInsight>& insights) const {
  const DateTime now = DateTime::now();
  const DateTime today = dateOnly(now);
  const auto byDay = aggregateByDay(logs);
  MorningBriefingResult result;

  const auto* yesterday = byDay.find(today.addDays(-1));
  if (!yesterday)
    result.lines.push_back("No log found for yesterday — consider logging today.");
  else if (yesterday->eggTotal == 0)
    result.lines.push_back("Yesterday's logs show zero eggs — confirm counts or check flock health.");

  // Yesterday back to 7 days ago; today does not count yet.
  int missed = 0;
  // Yesterday is counted here as well, so a missing log yesterday can contribute to both messages.
  for (int back = 1; back <= 7; ++back)
    if (!byDay.contains(today.addDays(-back))) ++missed;
  if (missed >= 3)
    result.lines.push_back(std::to_string(missed) + " days without logs in the last week — streak at risk.");

  // An info or success insight among the first two is skipped, not replaced by the third.
  for (std::size_t i = 0; i < std::min<std::size_t>(2, insights.size()); ++i)
    if (insights[i].severity == InsightSeverity::warning || insights[i].severity == InsightSeverity::critical)
      result.lines.push_back(insights[i].message);

  // Has to follow all the checks, since it keeps the list from being empty.
  if (result.lines.empty()) result.lines.push_back("All clear from cached data — keep up daily logging.");

  const int hour = now.hour();
  // Hour 11 is still morning, 12 to 16 afternoon, and 17 onward evening.
  const char* phrase = hour < 12 ? "Good morning" : hour < 17 ? "Good afternoon" : "Good evening";
  result.greeting = std::string(phrase) + " — " + farmName;
  return result;
}

}  // namespace hub::ai
