#pragma once
// Determinate progress drawn with cairo: a ring (a full track circle with an
// arc from twelve o'clock, clockwise) and a horizontal bar with round ends.

#include <cairo.h>

#include "platform/charts/axis.h"

namespace platform::charts {

struct GaugeStyle {
  double fraction = 0;  // clamped to 0 … 1
  Argb colour = 0xFF000000;
  Argb track = 0x1F000000;
  double strokeWidth = 10;  // the ring's line width; ignored by the bar
  bool roundCaps = true;
};

// The ring fills the largest centred circle of width × height, its stroke inside.
void paintProgressRing(cairo_t* cr, double width, double height, const GaugeStyle& style);
// The bar fills width × height, its ends rounded by half the height.
void paintProgressBar(cairo_t* cr, double width, double height, const GaugeStyle& style);

}  // namespace platform::charts
