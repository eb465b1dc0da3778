#pragma once
// Box decorations drawn from cached pieces. A rounded, shadowed card is a
// dozen antialiased fills the size of the card; on an X server each of them
// is rasterised again every frame, so a scrolling list of cards spends its
// frames there. The decoration of a small box of the same look is painted
// once into nine pieces (corners, one-pixel edge strips, the centre pixel)
// on the target's own kind of surface, and any larger box of that look is
// composed from them. Only for boxes on whole device pixels, where the
// pieces reproduce the direct painting.

#include <cairo.h>

#include <functional>

#include "engine/gtk/layout_widget.h"

namespace engine::gtk {

using DecorationPainter = void (*)(cairo_t* cr, const LayoutSpec& rules, double x, double y, double w, double h);

// Paints the decoration of `rules` in the rectangle from the cache; false
// (nothing painted) when the box does not qualify and `direct` must paint it.
bool paint_cached_decoration(cairo_t* cr, const LayoutSpec& rules, double x, double y, double w, double h,
                             DecorationPainter direct);

}  // namespace engine::gtk
