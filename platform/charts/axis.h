#pragma once
// Axis titles, grid lines and borders of the cartesian charts, and the tick
// arithmetic behind them as plain functions.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/colour/argb.h"

namespace platform::charts {

using platform::colour::Argb;

struct TickLabel {
  std::string text;
  Argb colour = 0xFF000000;
  double fontSize = 10;
  double fontWeight = 400;
  // Gap between the axis line and the label.
  double space = 4;
};

// One side's titles. `label` is asked for every tick value and may decline.
struct AxisTitles {
  bool show = false;
  double reservedSize = 0;
  // Distance between ticks; absent: automaticInterval() of the axis range.
  std::optional<double> interval;
  std::function<std::optional<TickLabel>(double value)> label;
};

struct GridLines {
  bool horizontal = true, vertical = true;
  std::optional<double> horizontalInterval, verticalInterval;
  Argb colour = 0x33000000;
  double width = 1;
};

enum BorderSide : unsigned { kBorderNone = 0, kBorderLeft = 1, kBorderTop = 2, kBorderRight = 4, kBorderBottom = 8 };

struct ChartBorder {
  unsigned sides = kBorderNone;
  Argb colour = 0xFF000000;
  double width = 1;
};

// A readable step for an axis from min to max: 1, 2 or 5 times a power of ten
// (2.5 among the tenths), giving about five intervals. A range of zero gets 1.
double automaticInterval(double min, double max);

// The tick values of an axis: every multiple of `interval` inside [min, max],
// plus min and max themselves (so the ends are always labelled). Ascending,
// without near-duplicates.
std::vector<double> axisTickValues(double min, double max, double interval);

// Grid positions: the multiples of `interval` inside [min, max] only.
std::vector<double> gridValues(double min, double max, double interval);

struct PlacedTick {
  double value = 0;
  double pixel = 0;  // x for horizontal axes, y for vertical ones
  TickLabel label;
};

// The labels an axis draws: one per tick value its label function accepts,
// at the pixel the value maps to on [fromPx, toPx].
std::vector<PlacedTick> placeAxisTicks(const AxisTitles& axis, double min, double max, double fromPx, double toPx);

// How far the label of `value` on a left or right axis reaches above or below
// its tick (0 when the axis shows no label there). A chart keeps this much
// room at its top and bottom edges where no titles stand, so the end labels,
// drawn centred on the plot's edge, are not cut off.
double sideLabelOverhang(const AxisTitles& axis, double value);

}  // namespace platform::charts
