#pragma once
// The dark roles derived from the brand seed (kBrandSeed), which the dark
// theme starts from: some forty gamut solves, several milliseconds of pure
// arithmetic, done once on a helper thread.

#include "platform/colour/colour_scheme.h"

namespace hub::theme {

// Starts the derivation, so that the first theme a start builds finds it
// done; the start-up calls it before the window's first frame.
void prepareDarkSeedScheme();

// The derived roles, waiting for the helper thread when it is still at work.
const platform::colour::ColourScheme& darkSeedScheme();

}  // namespace hub::theme
