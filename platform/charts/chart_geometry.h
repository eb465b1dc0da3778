#pragma once
// Plain geometry shared by the charts: rectangles, points and the linear
// mapping between data values and pixels.

#include <algorithm>

typedef struct _cairo cairo_t;

namespace platform::charts {

struct ChartPoint {
  double x = 0, y = 0;
  bool operator==(const ChartPoint&) const = default;
};

struct ChartRect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool contains(ChartPoint p) const { return p.x >= left && p.x <= right() && p.y >= top && p.y <= bottom(); }
};

// Maps [domainMin, domainMax] onto [rangeMin, rangeMax] (either may run
// backwards, as the y axis does on screen). A zero-width domain maps every
// value to the middle of the range rather than dividing by zero.
struct LinearScale {
  double domainMin = 0, domainMax = 1, rangeMin = 0, rangeMax = 1;

  double map(double v) const {
    double span = domainMax - domainMin;
    if (span == 0) return (rangeMin + rangeMax) / 2;
    return rangeMin + (v - domainMin) / span * (rangeMax - rangeMin);
  }
  double invert(double px) const {
    double span = rangeMax - rangeMin;
    if (span == 0) return domainMin;
    return domainMin + (px - rangeMin) / span * (domainMax - domainMin);
  }
};

}  // namespace platform::charts
