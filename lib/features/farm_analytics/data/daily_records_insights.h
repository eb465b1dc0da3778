#pragma once
// What the daily records insights page shows, computed on the device from a
// farm's daily logs of two equally long windows and its recording groups:
// per-day sums, a trailing 7-day average, per-group totals, period figures
// and the rule-based prompts. A pure function over the JSON items, so every
// rule is checked without a page.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/intl/date_time.h"

namespace hub::farm_analytics {

inline constexpr std::int64_t kUngroupedSortOrder = 99999;
inline constexpr const char* kUngroupedRowName = "Whole farm / ungrouped";

// A window of whole calendar days, each its local midnight.
struct DayWindow {
  platform::DateTime first, last;
  // "start_date" and "end_date" of the log request: the first day at
  // 00:00:00.000 and the last at 23:59:59.000, local, without a zone.
  std::string startParameter() const;
  std::string endParameter() const;
};

struct InsightWindows {
  DayWindow current, previous;
};

// The `days` calendar days ending on the day of `now`, and the `days` days
// before them. Days are stepped on the calendar, so a daylight-saving change
// neither doubles nor drops a day.
InsightWindows insightWindows(const platform::DateTime& now, int days);

struct DayPoint {
  platform::DateTime day;  // local midnight
  std::int64_t eggs = 0;
  double feedKg = 0;
  std::int64_t mortality = 0, sold = 0, stored = 0, broken = 0;
};

struct GroupPeriodRow {
  std::string name;
  std::optional<std::int64_t> id;                // none for the ungrouped row
  std::optional<std::int64_t> baselineQuantity;  // at least 1 when present
  std::int64_t sortOrder = 0;
  std::int64_t eggs = 0;
  double feedKg = 0;
  std::int64_t mortality = 0;

  std::optional<double> outputPerUnit() const;
  std::optional<double> lossPercentage() const;
};

// The accent of a prompt: a fixed ARGB colour or a role of the theme.
struct InsightAccent {
  enum class Role { fixed, primary, secondary, outline };
  Role role = Role::fixed;
  std::uint32_t argb = 0;
  bool operator==(const InsightAccent&) const = default;
};

struct Insight {
  std::string rule;  // "1a", "1b", "2", "3a", "3b", "4" … "8"
  std::string icon;
  InsightAccent accent;
  std::string title, body;
};

struct DailyRecordsInsights {
  int periodDays = 0;
  std::vector<DayPoint> dayPoints;  // oldest first, exactly periodDays
  std::vector<double> rolling7;
  double totalEggs = 0, totalFeedKg = 0;
  std::int64_t totalMortality = 0;
  int activeDays = 0;
  double prevTotalEggs = 0, prevDailyMean = 0;
  std::optional<std::string> bestDayLabel, lowestDayLabel;  // "Mar 5"
  std::int64_t bestDayEggs = 0, lowestDayEggs = 0;
  std::vector<Insight> insights;
  std::vector<GroupPeriodRow> groupRows;
  std::int64_t totalBaseline = 0;

  std::optional<double> changePercentage() const;
  double coveragePercentage() const;
  std::optional<double> eggsPerBaselineUnit() const;
  std::optional<double> averagePerActiveDay() const;
  std::optional<double> feedPerEgg() const;
  std::optional<double> lossesPerBaseline() const;
  std::optional<double> mortalityPer1000Eggs() const;
  std::optional<double> firstWeekMean() const;
  std::optional<double> lastWeekMean() const;
  bool hasRecordingGroupRows() const;
};

// `current` and `previous` are the logs of the two windows in the order the
// back end listed them, `groups` the recording group objects. Counts read
// only from JSON numbers (a fraction is cut), feed only from numbers; a
// "log_date" that is no ISO-8601 date throws std::invalid_argument.
DailyRecordsInsights computeDailyRecordsInsights(const InsightWindows& windows,
                                                 const std::vector<nlohmann::json>& current,
                                                 const std::vector<nlohmann::json>& previous,
                                                 const std::vector<nlohmann::json>& groups);

}  // namespace hub::farm_analytics
