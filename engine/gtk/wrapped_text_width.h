#pragma once
// The narrowest a wrapping layout can be laid out: the width GTK finds by
// laying the whole text out at width 0, where every line holds a single
// character and each line break shapes the rest of the text again (dozens of
// shapings for one short text). Lines never span a word break, so the same
// width is the widest of the words' own width-0 layouts, and a word's width
// is kept, for its font and attributes, for the next text that holds it.

#include <pango/pango.h>

#include <optional>

namespace engine::gtk {

// In Pango units, for `layout` as it is but at width 0. Empty when the text
// is not one a word-by-word measure is exact for (attributes over part of
// the text, tabs, or a line mixing fonts, scripts or directions).
std::optional<int> wrapped_minimum_width(PangoLayout* layout);

// The widest of the font's approximate character and digit widths, in Pango
// units, as GTK sizes labels by character counts; kept per font.
int approximate_char_width(PangoContext* context);

}  // namespace engine::gtk
