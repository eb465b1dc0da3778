/*
 * Resolves a palette's tone to a colour, solving afresh on each call.
 */
#include "platform/colour/tonal_palette.h"

#include "platform/colour/hct.h"

namespace platform::colour {

Argb TonalPalette::tone(double t) const { return solveHct(hue_, chroma_, t); }

}  // namespace platform::colour
