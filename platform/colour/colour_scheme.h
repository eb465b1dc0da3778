#pragma once
// A complete set of colour roles, in the role vocabulary of Material Design 3,
// and the "tonal spot" rule that derives one from a seed colour.

#include "platform/colour/argb.h"
#include "platform/colour/tonal_palette.h"

namespace platform::colour {

struct ColourScheme {
  bool dark = false;
  Argb primary = 0, onPrimary = 0, primaryContainer = 0, onPrimaryContainer = 0, inversePrimary = 0;
  Argb primaryFixed = 0, primaryFixedDim = 0, onPrimaryFixed = 0, onPrimaryFixedVariant = 0;
  Argb secondary = 0, onSecondary = 0, secondaryContainer = 0, onSecondaryContainer = 0;
  Argb secondaryFixed = 0, secondaryFixedDim = 0, onSecondaryFixed = 0, onSecondaryFixedVariant = 0;
  Argb tertiary = 0, onTertiary = 0, tertiaryContainer = 0, onTertiaryContainer = 0;
  Argb tertiaryFixed = 0, tertiaryFixedDim = 0, onTertiaryFixed = 0, onTertiaryFixedVariant = 0;
  Argb error = 0, onError = 0, errorContainer = 0, onErrorContainer = 0;
  Argb background = 0, onBackground = 0;
  Argb surface = 0, onSurface = 0, surfaceVariant = 0, onSurfaceVariant = 0;
  Argb surfaceDim = 0, surfaceBright = 0;
  Argb surfaceContainerLowest = 0, surfaceContainerLow = 0, surfaceContainer = 0, surfaceContainerHigh = 0,
       surfaceContainerHighest = 0;
  Argb surfaceTint = 0;
  Argb outline = 0, outlineVariant = 0;
  Argb inverseSurface = 0, onInverseSurface = 0;
  Argb shadow = 0, scrim = 0;

  bool operator==(const ColourScheme&) const = default;
};

// The six palettes of the tonal-spot variant: the seed's hue at chroma 36
// (primary), 16 (secondary), 6 (neutral) and 8 (neutral variant); the hue
// turned by 60° at chroma 24 (tertiary); hue 25 at chroma 84 (error).
struct TonalSpotPalettes {
  double sourceHue = 0;
  TonalPalette primary, secondary, tertiary, neutral, neutralVariant, error;
  static TonalSpotPalettes fromSeed(Argb seed);
};

// The dark scheme of the tonal-spot variant at standard contrast. At that
// contrast level every role's reference tone already meets its contrast
// requirement against its background, so the tones are taken as they are.
ColourScheme tonalSpotDarkScheme(Argb seed);

}  // namespace platform::colour
