#include <gtest/gtest.h>

#include <cmath>

#include "platform/colour/argb.h"
#include "platform/colour/cam16.h"
#include "platform/colour/colour_scheme.h"
#include "platform/colour/hct.h"
#include "platform/colour/tonal_palette.h"

using namespace platform::colour;

namespace {

// Largest per-channel difference of two colours.
int channelDistance(Argb a, Argb b) {
  int d = std::abs(alphaOf(a) - alphaOf(b));
  d = std::max(d, std::abs(redOf(a) - redOf(b)));
  d = std::max(d, std::abs(greenOf(a) - greenOf(b)));
  return std::max(d, std::abs(blueOf(a) - blueOf(b)));
}

double contrastRatio(Argb a, Argb b) {
  double ya = yFromLstar(lstarFromArgb(a)), yb = yFromLstar(lstarFromArgb(b));
  return (std::max(ya, yb) + 5.0) / (std::min(ya, yb) + 5.0);
}

double hueDistance(double a, double b) {
  double d = std::fabs(a - b);
  return std::min(d, 360.0 - d);
}

}  // namespace

TEST(Argb, LstarOfGreysFollowsTheCieCurve) {
  // Y of a grey is its linearised channel; L* = 116·cbrt(Y/100) − 16 above the
  // linear toe. 0x77 linearises to 18.447 %, giving L* 50.0344.
  EXPECT_NEAR(lstarFromArgb(0xFF000000), 0.0, 1e-9);
  EXPECT_NEAR(lstarFromArgb(0xFFFFFFFF), 100.0, 1e-6);
  EXPECT_NEAR(lstarFromArgb(0xFF777777), 50.0344, 1e-3);
  EXPECT_NEAR(lstarFromArgb(0xFFFF0000), 53.2329, 1e-3);
  // Below L* 8 the curve is linear: Y = L* / 903.296.
  EXPECT_NEAR(yFromLstar(4.0), 4.0 / (24389.0 / 27.0) * 100.0, 1e-9);
  for (double l : {0.5, 8.0, 20.0, 50.0, 99.0}) EXPECT_NEAR(lstarFromY(yFromLstar(l)), l, 1e-9);
  EXPECT_EQ(argbFromLstar(50.0344), 0xFF777777u);
}

TEST(Argb, OpacityRoundsToTheNearestAlpha) {
  EXPECT_EQ(withOpacity(0xFFFF7A00, 0.11), 0x1CFF7A00u);  // 28.05 → 28
  EXPECT_EQ(withOpacity(0xFFFF7A00, 0.22), 0x38FF7A00u);  // 56.1 → 56
  EXPECT_EQ(withOpacity(0xFF2A2218, 0.5), 0x802A2218u);   // 127.5 → 128
}

TEST(Cam16, PrimaryColoursHaveTheirPublishedAppearance) {
  struct Case {
    Argb colour;
    double hue, chroma, j;
  } cases[] = {
      {0xFFFF0000, 27.408, 113.357, 46.445},
      {0xFF00FF00, 142.139, 108.410, 79.332},
      {0xFF0000FF, 282.788, 87.230, 25.466},
      {0xFFFFFFFF, 209.492, 2.869, 100.0},
  };
  for (const auto& c : cases) {
    auto cam = Cam16::fromArgb(c.colour);
    EXPECT_NEAR(cam.hue, c.hue, 0.01) << std::hex << c.colour;
    EXPECT_NEAR(cam.chroma, c.chroma, 0.01) << std::hex << c.colour;
    EXPECT_NEAR(cam.j, c.j, 0.01) << std::hex << c.colour;
  }
  auto black = Cam16::fromArgb(0xFF000000);
  EXPECT_EQ(black.j, 0.0);
  EXPECT_EQ(black.chroma, 0.0);
}

TEST(Cam16, InverseReturnsTheSameColour) {
  for (Argb c : {0xFFFF7A00u, 0xFF1A1A2Eu, 0xFF6750A4u, 0xFF00FF00u, 0xFF808080u, 0xFF0000FFu}) {
    auto cam = Cam16::fromArgb(c);
    EXPECT_EQ(Cam16::fromJch(cam.j, cam.chroma, cam.hue).toArgb(), c) << std::hex << c;
  }
}

TEST(Hct, SolverKeepsHueAndToneAndCapsChromaAtTheGamut) {
  // Reachable colours come back with the asked hue, chroma and tone.
  struct Case {
    double hue, chroma, tone;
  } reachable[] = {{50, 24, 80}, {110, 24, 30}, {250, 16, 60}, {25, 84, 40}, {300, 8, 90}};
  for (const auto& c : reachable) {
    auto h = Hct::from(c.hue, c.chroma, c.tone);
    EXPECT_NEAR(h.tone(), c.tone, 0.5);
    EXPECT_NEAR(h.chroma(), c.chroma, 1.5);
    EXPECT_LT(hueDistance(h.hue(), c.hue), 2.0);
  }
  // Chroma 200 exists nowhere in sRGB: the solver stops at the gamut edge, so
  // at least one channel is saturated, and tone and hue still hold.
  auto edge = Hct::from(50, 200, 60);
  EXPECT_NEAR(edge.tone(), 60, 0.5);
  EXPECT_LT(hueDistance(edge.hue(), 50), 2.0);
  Argb e = edge.toArgb();
  EXPECT_TRUE(redOf(e) >= 254 || greenOf(e) >= 254 || blueOf(e) >= 254 || redOf(e) <= 1 || greenOf(e) <= 1 ||
              blueOf(e) <= 1)
      << std::hex << e;
  // Light orange is gamut-limited: no sRGB colour of hue 50 ± 0.5 and tone
  // 80 ± 0.3 reaches chroma 36. The solver must land on the most chroma that
  // any such colour has (found here by trying every colour).
  double most = 0;
  for (int r = 0; r < 256; ++r)
    for (int g = 0; g < 256; ++g)
      for (int b = 0; b < 256; ++b) {
        Argb c = argbFromRgb(r, g, b);
        if (std::fabs(lstarFromArgb(c) - 80) > 0.3) continue;
        auto cam = Cam16::fromArgb(c);
        if (hueDistance(cam.hue, 50) <= 0.5) most = std::max(most, cam.chroma);
      }
  ASSERT_LT(most, 36);
  auto limited = Hct::from(50, 36, 80);
  EXPECT_NEAR(limited.chroma(), most, 0.6);
  EXPECT_NEAR(limited.tone(), 80, 0.3);
  // Tone 0 and 100 are black and white whatever the chroma.
  EXPECT_EQ(Hct::from(50, 40, 0).toArgb(), 0xFF000000u);
  EXPECT_EQ(Hct::from(50, 40, 100).toArgb(), 0xFFFFFFFFu);
}

TEST(TonalPalette, ReproducesTheWellKnownBaselineTones) {
  // The baseline purple's published secondary (chroma 16), tertiary (hue + 60,
  // chroma 24) and neutral-variant (chroma 8) tones, and the published tones
  // of the error palette (hue 25, chroma 84).
  double hue = Hct::fromArgb(0xFF6750A4).hue();
  struct Case {
    TonalPalette palette;
    double tone;
    Argb expected;
  } cases[] = {
      {TonalPalette(hue, 16), 80, 0xFFCCC2DC},      {TonalPalette(hue, 16), 30, 0xFF4A4458},
      {TonalPalette(hue, 16), 90, 0xFFE8DEF8},      {TonalPalette(hue + 60, 24), 80, 0xFFEFB8C8},
      {TonalPalette(hue + 60, 24), 30, 0xFF633B48}, {TonalPalette(hue, 8), 30, 0xFF49454F},
      {TonalPalette(hue, 8), 60, 0xFF938F99},       {TonalPalette(hue, 8), 80, 0xFFCAC4D0},
      {TonalPalette(25, 84), 40, 0xFFBA1A1A},       {TonalPalette(25, 84), 80, 0xFFFFB4AB},
      {TonalPalette(25, 84), 30, 0xFF93000A},
  };
  for (const auto& c : cases) {
    EXPECT_LE(channelDistance(c.palette.tone(c.tone), c.expected), 1)
        << "tone " << c.tone << " got " << std::hex << c.palette.tone(c.tone) << " want " << c.expected;
  }
}

TEST(TonalSpot, PalettesFollowTheSeedHue) {
  auto p = TonalSpotPalettes::fromSeed(0xFFFF7A00);
  EXPECT_NEAR(p.sourceHue, Cam16::fromArgb(0xFFFF7A00).hue, 1e-9);
  EXPECT_EQ(p.primary.chroma(), 36);
  EXPECT_EQ(p.secondary.chroma(), 16);
  EXPECT_EQ(p.tertiary.chroma(), 24);
  EXPECT_NEAR(p.tertiary.hue(), p.sourceHue + 60, 1e-9);
  EXPECT_EQ(p.neutral.chroma(), 6);
  EXPECT_EQ(p.neutralVariant.chroma(), 8);
  EXPECT_EQ(p.error.hue(), 25);
  EXPECT_EQ(p.error.chroma(), 84);
}

TEST(TonalSpot, DarkSchemeTakesEachRoleFromItsPaletteTone) {
  const Argb seed = 0xFFFF7A00;
  auto s = tonalSpotDarkScheme(seed);
  double hue = Hct::fromArgb(seed).hue();
  EXPECT_TRUE(s.dark);
  struct Role {
    const char* name;
    Argb value;
    double hue, tone;
  } roles[] = {
      {"primary", s.primary, hue, 80},
      {"onPrimary", s.onPrimary, hue, 20},
      {"primaryContainer", s.primaryContainer, hue, 30},
      {"onPrimaryContainer", s.onPrimaryContainer, hue, 90},
      {"inversePrimary", s.inversePrimary, hue, 40},
      {"secondaryContainer", s.secondaryContainer, hue, 30},
      {"tertiary", s.tertiary, hue + 60, 80},
      {"onTertiaryContainer", s.onTertiaryContainer, hue + 60, 90},
      {"error", s.error, 25, 80},
      {"surface", s.surface, hue, 6},
      {"surfaceBright", s.surfaceBright, hue, 24},
      {"surfaceContainerLowest", s.surfaceContainerLowest, hue, 4},
      {"surfaceContainerLow", s.surfaceContainerLow, hue, 10},
      {"surfaceContainer", s.surfaceContainer, hue, 12},
      {"surfaceContainerHigh", s.surfaceContainerHigh, hue, 17},
      {"surfaceContainerHighest", s.surfaceContainerHighest, hue, 22},
      {"onSurface", s.onSurface, hue, 90},
      {"onSurfaceVariant", s.onSurfaceVariant, hue, 80},
      {"outline", s.outline, hue, 60},
      {"outlineVariant", s.outlineVariant, hue, 30},
      {"inverseSurface", s.inverseSurface, hue, 90},
      {"onInverseSurface", s.onInverseSurface, hue, 20},
  };
  for (const auto& r : roles) {
    auto h = Hct::fromArgb(r.value);
    EXPECT_NEAR(h.tone(), r.tone, 0.6) << r.name;
    // Very dark colours are too coarsely quantised for their hue to be stable.
    if (r.tone >= 10) {
      EXPECT_LT(hueDistance(h.hue(), sanitizeDegrees(r.hue)), 4.0) << r.name;
    }
  }
  // Chroma 36 is out of sRGB for orange at tone 80; the primary sits at the
  // gamut's edge there (chroma ≈ 32) rather than at a duller colour.
  EXPECT_EQ(s.primary, Hct::from(hue, 36, 80).toArgb());
  EXPECT_GT(Hct::fromArgb(s.primary).chroma(), 31.5);
  EXPECT_NEAR(Hct::fromArgb(s.secondary).chroma(), 16, 1.0);
  EXPECT_NEAR(Hct::fromArgb(s.surface).chroma(), 6, 1.5);
  EXPECT_EQ(s.shadow, 0xFF000000u);
  EXPECT_EQ(s.scrim, 0xFF000000u);
  EXPECT_EQ(s.surfaceTint, s.primary);
}

TEST(TonalSpot, DarkSchemeMeetsStandardContrast) {
  auto s = tonalSpotDarkScheme(0xFFFF7A00);
  struct Pair {
    const char* name;
    Argb fg, bg;
    double least;
  } pairs[] = {
      {"onPrimary/primary", s.onPrimary, s.primary, 4.5},
      {"onPrimaryContainer/primaryContainer", s.onPrimaryContainer, s.primaryContainer, 4.5},
      {"onSecondaryContainer/secondaryContainer", s.onSecondaryContainer, s.secondaryContainer, 4.5},
      {"onTertiary/tertiary", s.onTertiary, s.tertiary, 4.5},
      {"onError/error", s.onError, s.error, 4.5},
      {"primary/surfaceBright", s.primary, s.surfaceBright, 4.5},
      {"onSurface/surfaceContainerHighest", s.onSurface, s.surfaceContainerHighest, 4.5},
      {"onSurfaceVariant/surfaceContainerHighest", s.onSurfaceVariant, s.surfaceContainerHighest, 4.5},
      {"outline/surfaceBright", s.outline, s.surfaceBright, 3.0},
      {"onInverseSurface/inverseSurface", s.onInverseSurface, s.inverseSurface, 4.5},
  };
  for (const auto& p : pairs) EXPECT_GE(contrastRatio(p.fg, p.bg), p.least) << p.name;
}
