#pragma once
// Cairo helpers shared by the chart painters (not part of the public API).

#include <cairo.h>

#include <string>

#include "platform/charts/axis.h"
#include "platform/charts/chart_geometry.h"

namespace platform::charts::detail {

void setSource(cairo_t* cr, Argb c);

enum class Anchor { kTopCentre, kRightMiddle, kLeftMiddle, kBottomCentre, kCentre };
// Draws text with its anchor point at (x, y).
void drawText(cairo_t* cr, const char* family, const TickLabel& label, double x, double y, Anchor anchor);

void strokeBorder(cairo_t* cr, const ChartBorder& border, const ChartRect& plot);

}  // namespace platform::charts::detail
