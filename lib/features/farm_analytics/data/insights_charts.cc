/*
 * Turns the per-day records of an insights result into chart limits, bar widths, axis labels and
 * the shares of the egg ring. The y-range functions scan the days for the largest value and leave
 * headroom above it. The two bar ranges return no value when there is nothing to draw, so the
 * caller has to test the result before using it as a scale.
 */
#include "features/farm_analytics/data/insights_charts.h"

#include <algorithm>
#include <cmath>

#include "platform/intl/number_format.h"

namespace hub::farm_analytics {

double eggLineMaxY(const DailyRecordsInsights& s) {
  double m = 0;
  for (const auto& p : s.dayPoints) m = std::max(m, static_cast<double>(p.eggs));
  for (double v : s.rolling7) m = std::max(m, v);
  return m > 0 ? m * 1.12 : 10;
}

std::optional<double> feedBarsMaxY(const DailyRecordsInsights& s) {
  double m = 0;
  for (const auto& p : s.dayPoints) m = std::max(m, p.feedKg);
  if (m <= 0) return std::nullopt;
  return m * 1.15;
}

std::optional<double> mortalityBarsMaxY(const DailyRecordsInsights& s) {
  std::int64_t m = 0;
  for (const auto& p : s.dayPoints) m = std::max(m, p.mortality);
  if (m <= 0) return std::nullopt;
  return m >= 1 ? static_cast<double>(m) * 1.2 : 1.0;
}

std::optional<std::string> mortalityAxisLabel(double value) {
  if (value != std::floor(value)) return std::nullopt;
  return std::to_string(static_cast<long long>(value));
}

double dayBarWidth(size_t count) { return count > 45 ? 4 : 10; }

std::vector<EggMixPart> eggMixParts(const DailyRecordsInsights& s) {
  double collected = 0, sold = 0, stored = 0, broken = 0;
  for (const auto& p : s.dayPoints) {
    collected += static_cast<double>(p.eggs);
    sold += static_cast<double>(p.sold);
    stored += static_cast<double>(p.stored);
    broken += static_cast<double>(p.broken);
  }
  if (collected <= 0) return {};
  // Collected is positive after the early return, so the bounds of the clamp are in order. With 10
  // collected and 12 sold the difference of -2 becomes 0, and the loop below drops that part.
  const double other = std::clamp(collected - sold - stored - broken, 0.0, collected);
  std::vector<EggMixPart> parts;
  for (EggMixPart part : {EggMixPart{"Sold", sold, 0xFF2E7D32u}, EggMixPart{"Stored", stored, 0xFF1E88E5u},
                          EggMixPart{"Broken", broken, 0xFFE65100u}, EggMixPart{"Other / flock", other, std::nullopt}})
    if (part.value > 0) parts.push_back(part);
  // Shares are of the parts kept, not of the eggs collected: 12 sold against 10 collected gives
  // Sold 100%. At least one part is positive here, so the division never meets a sum of 0.
  double sum = 0;
  for (const auto& p : parts) sum += p.value;
  for (auto& p : parts) p.share = platform::formatFixed(p.value / sum * 100, 0) + "%";
  return parts;
}

}  // namespace hub::farm_analytics
