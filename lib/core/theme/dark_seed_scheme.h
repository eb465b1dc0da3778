#pragma once
// The dark roles derived from the brand seed (kBrandSeed), which the dark
// theme starts from. Deriving them takes some forty gamut solves, so they are
// written out here instead of being worked out at every start; the theme
// tests check them against the derivation, so a new seed or a change to the
// tonal-spot rule shows there.

#include "platform/colour/colour_scheme.h"

namespace hub::theme {

const platform::colour::ColourScheme& darkSeedScheme();

}  // namespace hub::theme
