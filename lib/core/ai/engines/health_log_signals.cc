#include "core/ai/engines/health_log_signals.h"

#include <algorithm>

#include "core/ai/records/local_farm_records.h"

namespace hub::ai {

using platform::DateTime;

engine::Task<HealthLogContext> HealthLogSignalLoader::loadForFarm(std::int64_t farmServerId) const {
  const DateTime now = DateTime::now();
  // dailyLogs admits the whole day of its start bound, so the first admitted
  // day is today − 29: a log exactly 30 days back stays outside.
  auto reading = localFarmRecords().dailyLogs(farmServerId, now.addDays(-(kWindowDays - 1)).startOfDay(), std::nullopt);
  const auto rows = co_await reading;
  if (rows.empty()) co_return HealthLogContext::empty();

  // Both bounds keep the current time of day, on the calendar.
  const DateTime since7 = now.addDays(-7), since14 = now.addDays(-14);
  HealthLogContext context;
  context.hasLogs = true;
  for (const auto& row : rows) {
    const DateTime day = row.logDate.toLocal().startOfDay();
    if (day >= since7) {
      context.eggsLast7Days += row.eggsCollected;
      context.mortalityLast7Days += row.mortalityCount;
    } else if (day >= since14) {
      context.eggsPrior7Days += row.eggsCollected;
    }
    context.mortalityLast30Days += row.mortalityCount;
  }
  if (context.eggsLast7Days >= 1)
    context.mortalityRatePct =
        static_cast<double>(context.mortalityLast30Days) * 100.0 / static_cast<double>(context.eggsLast7Days);
  if (context.eggsPrior7Days >= 1)
    context.eggChangePct = static_cast<double>(context.eggsLast7Days - context.eggsPrior7Days) * 100.0 /
                           static_cast<double>(context.eggsPrior7Days);
  co_return context;
}

HealthLogSignals HealthLogContext::toSignalScores() const {
  HealthLogSignals signals;
  if (!hasLogs) return signals;
  // The rate is 0 without eggs in the last week, which would hide exactly the
  // flock that is dying and has stopped laying: deaths then fire on their own.
  const bool deathsWithoutEggs = eggsLast7Days < 1 && mortalityLast30Days > 0;
  if (mortalityRatePct > 2 || deathsWithoutEggs) signals.emplace_back("high_mortality", 1.0);
  if (mortalityLast7Days > 3 && static_cast<double>(mortalityLast7Days) > static_cast<double>(mortalityLast30Days) / 4)
    signals.emplace_back("rising_mortality", 0.9);
  if (eggChangePct <= -15 && eggsPrior7Days >= 1)
    signals.emplace_back("egg_drop", std::clamp(-eggChangePct / 100, 0.3, 1.0));
  return signals;
}

}  // namespace hub::ai
