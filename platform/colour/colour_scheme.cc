/*
 * Derives a dark colour scheme from one seed colour. The seed is reduced to its hue, fromSeed
 * builds six palettes around it, and tonalSpotDarkScheme picks a fixed tone from a palette for
 * each role. Light-on-dark contrast therefore comes from the tone numbers, whatever the seed.
 */
#include "platform/colour/colour_scheme.h"

#include "platform/colour/hct.h"

namespace platform::colour {

TonalSpotPalettes TonalSpotPalettes::fromSeed(Argb seed) {
  TonalSpotPalettes p;
  // The seed's own chroma and tone are dropped, so a pale and a vivid seed of equal hue give the
  // same palettes.
  double hue = Hct::fromArgb(seed).hue();
  p.sourceHue = hue;
  p.primary = TonalPalette(hue, 36.0);
  p.secondary = TonalPalette(hue, 16.0);
  // Wraps the turned hue, so 330 becomes 30 and not 390.
  p.tertiary = TonalPalette(sanitizeDegrees(hue + 60.0), 24.0);
  p.neutral = TonalPalette(hue, 6.0);
  p.neutralVariant = TonalPalette(hue, 8.0);
  // Fixed values, so the error colours don't follow the seed.
  p.error = TonalPalette(25.0, 84.0);
  return p;
}

ColourScheme tonalSpotDarkScheme(Argb seed) {
  auto p = TonalSpotPalettes::fromSeed(seed);
  ColourScheme s;
  s.dark = true;
  // Accents pair tone 80 with 20 for their content, and containers pair 30 with 90. The secondary,
  // tertiary and error groups repeat these tones, so change them together.
  s.primary = p.primary.tone(80);
  s.onPrimary = p.primary.tone(20);
  s.primaryContainer = p.primary.tone(30);
  s.onPrimaryContainer = p.primary.tone(90);
  s.inversePrimary = p.primary.tone(40);
  s.primaryFixed = p.primary.tone(90);
  s.primaryFixedDim = p.primary.tone(80);
  s.onPrimaryFixed = p.primary.tone(10);
  s.onPrimaryFixedVariant = p.primary.tone(30);

  s.secondary = p.secondary.tone(80);
  s.onSecondary = p.secondary.tone(20);
  s.secondaryContainer = p.secondary.tone(30);
  s.onSecondaryContainer = p.secondary.tone(90);
  s.secondaryFixed = p.secondary.tone(90);
  s.secondaryFixedDim = p.secondary.tone(80);
  s.onSecondaryFixed = p.secondary.tone(10);
  s.onSecondaryFixedVariant = p.secondary.tone(30);

  s.tertiary = p.tertiary.tone(80);
  s.onTertiary = p.tertiary.tone(20);
  s.tertiaryContainer = p.tertiary.tone(30);
  s.onTertiaryContainer = p.tertiary.tone(90);
  s.tertiaryFixed = p.tertiary.tone(90);
  s.tertiaryFixedDim = p.tertiary.tone(80);
  s.onTertiaryFixed = p.tertiary.tone(10);
  s.onTertiaryFixedVariant = p.tertiary.tone(30);

  s.error = p.error.tone(80);
  s.onError = p.error.tone(20);
  s.errorContainer = p.error.tone(30);
  s.onErrorContainer = p.error.tone(90);

  s.background = p.neutral.tone(6);
  s.onBackground = p.neutral.tone(90);
  s.surface = p.neutral.tone(6);
  s.onSurface = p.neutral.tone(90);
  s.surfaceDim = p.neutral.tone(6);
  s.surfaceBright = p.neutral.tone(24);
  // The containers climb from tone 4 to 22 around the base surface at 6, so a higher container is
  // lighter.
  s.surfaceContainerLowest = p.neutral.tone(4);
  s.surfaceContainerLow = p.neutral.tone(10);
  s.surfaceContainer = p.neutral.tone(12);
  s.surfaceContainerHigh = p.neutral.tone(17);
  s.surfaceContainerHighest = p.neutral.tone(22);
  s.surfaceVariant = p.neutralVariant.tone(30);
  s.onSurfaceVariant = p.neutralVariant.tone(80);
  // Copies a role set above, so it must stay after the primary assignment.
  s.surfaceTint = s.primary;
  s.outline = p.neutralVariant.tone(60);
  s.outlineVariant = p.neutralVariant.tone(30);
  s.inverseSurface = p.neutral.tone(90);
  s.onInverseSurface = p.neutral.tone(20);
  // Tone 0 takes the solver's neutral shortcut and gives opaque black for any seed.
  s.shadow = p.neutral.tone(0);
  s.scrim = p.neutral.tone(0);
  return s;
}

}  // namespace platform::colour
