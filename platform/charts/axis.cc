#include "platform/charts/axis.h"

#include "platform/charts/chart_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform::charts {

namespace {
// Ticks closer than this fraction of an interval count as one.
constexpr double kSameTick = 1e-6;
}  // namespace

double automaticInterval(double min, double max) {
  double range = std::fabs(max - min);
  if (range == 0 || !std::isfinite(range)) return 1;
  double raw = range / 5.0;
  double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double residual = raw / magnitude;
  double nice = residual <= 1 ? 1 : residual <= 2 ? 2 : residual <= 2.5 ? 2.5 : residual <= 5 ? 5 : 10;
  return nice * magnitude;
}

std::vector<double> gridValues(double min, double max, double interval) {
  std::vector<double> out;
  if (!(interval > 0) || !(max >= min)) return out;
  double first = std::ceil(min / interval - kSameTick) * interval;
  // A bound on the count keeps a tiny interval from exhausting memory.
  for (int i = 0; i < 10000; ++i) {
    double v = first + i * interval;
    if (v > max + interval * kSameTick) break;
    out.push_back(v);
  }
  return out;
}

std::vector<double> axisTickValues(double min, double max, double interval) {
  std::vector<double> out = gridValues(min, max, interval);
  if (!(max >= min)) return out;
  double tol = (interval > 0 ? interval : 1) * kSameTick;
  auto near = [&](double a, double b) { return std::fabs(a - b) <= tol; };
  if (out.empty() || !near(out.front(), min)) out.insert(out.begin(), min);
  if (!near(out.back(), max)) out.push_back(max);
  return out;
}

std::vector<PlacedTick> placeAxisTicks(const AxisTitles& axis, double min, double max, double fromPx, double toPx) {
  std::vector<PlacedTick> out;
  if (!axis.show || !axis.label) return out;
  double interval = axis.interval.value_or(automaticInterval(min, max));
  LinearScale scale{min, max, fromPx, toPx};
  for (double v : axisTickValues(min, max, interval)) {
    if (auto label = axis.label(v)) out.push_back(PlacedTick{v, scale.map(v), std::move(*label)});
  }
  return out;
}

double sideLabelOverhang(const AxisTitles& axis, double value) {
  if (!axis.show || !axis.label) return 0;
  auto label = axis.label(value);
  if (!label || label->text.empty()) return 0;
  // The label's middle sits on the tick; ascenders and descenders reach a
  // little over half the font size either way.
  return std::ceil(label->fontSize * 0.6);
}

}  // namespace platform::charts
