/*
 * Pins the light and dark themes to exact values and checks the helpers that derive tints,
 * shadows, decorations and gradients from them. The tests read one shared default theme through
 * const references, starting with the colour roles and component looks. They end with
 * toEngineTheme(), which flattens a theme description into colours, metrics and text styles looked
 * up by string key. Colours are packed ARGB with alpha in the top byte, so an opacity that rounds
 * differently by a single step of 255 fails a test. No test depends on another having run first.
 */
#include <gtest/gtest.h>

#include "core/theme/app_theme.h"
#include "core/theme/app_theme_scope.h"
#include "core/theme/dark_seed_scheme.h"
#include "core/theme/quorvel_layout.h"
#include "core/theme/quorvel_theme_extras.h"
#include "platform/colour/colour_scheme.h"

using namespace hub::theme;
using engine::Color;

namespace {
// Both helpers return const references into the theme that defaultTheme() hands out, so nothing is
// copied here. A test that needs a changed description takes its own copy first, as the extras
// fallback test does.
const ThemeDescription& light() { return *AppTheme::defaultTheme().lightTheme; }
const ThemeDescription& dark() { return *AppTheme::defaultTheme().darkTheme; }
}  // namespace

// The roles sit in a table so that a wrong one is reported by name and the rest are still checked.
// Alpha counts too: scrim must carry 0x99, which is 153 of 255, and surfaceTint must be fully
// transparent.
TEST(AppTheme, LightSchemeHoldsTheBrandPalette) {
  const ColorScheme& s = light().colorScheme;
  struct Role {
    const char* name;
    Color got, want;
  } roles[] = {
      {"primary", s.primary, 0xFFFF7A00},
      {"onPrimaryContainer", s.onPrimaryContainer, 0xFF9A3412},
      {"secondary", s.secondary, 0xFF2E7D32},
      {"tertiaryContainer", s.tertiaryContainer, 0xFFE8F1FA},
      {"errorContainer", s.errorContainer, 0xFFFFEBEE},
      {"surface", s.surface, 0xFFFFFCF8},
      {"surfaceContainerHighest", s.surfaceContainerHighest, 0xFFE6DFD4},
      {"onSurfaceVariant", s.onSurfaceVariant, 0xFF6B635A},
      {"outline", s.outline, 0xFFD9D0C4},
      {"scrim", s.scrim, 0x992A2218},
      {"inversePrimary", s.inversePrimary, 0xFFFFB366},
      {"surfaceTint", s.surfaceTint, 0x00000000},
  };
  for (const auto& r : roles) EXPECT_EQ(r.got.argb, r.want.argb) << r.name;
  EXPECT_FALSE(s.isDark());
  EXPECT_EQ(light().scaffoldBackground, engine::colors::transparent);
  EXPECT_EQ(light().canvas, Color(0xFFF5F1EA));
  EXPECT_EQ(light().divider, Color(0xFFEBE4DA));
}

// Recomputes the seeded scheme at run time, then compares overridden roles with literals and kept
// roles with the recomputed values; shadow is compared with plain black. Overriding a further role
// means moving its check from the second group to the first.
TEST(AppTheme, DarkSchemeIsSeededThenOverridden) {
  const ColorScheme& s = dark().colorScheme;
  // The argument has to be the same seed the theme is built from. The fields of the result are raw
  // ARGB integers, which is why the kept roles are compared through .argb.
  auto seeded = platform::colour::tonalSpotDarkScheme(0xFFFF7A00);
  // The six brand overrides.
  EXPECT_EQ(s.primary, Color(0xFFFF7A00));
  EXPECT_EQ(s.onPrimary, Color(0xFFFFFFFF));
  EXPECT_EQ(s.secondary, Color(0xFF4CAF50));
  EXPECT_EQ(s.error, Color(0xFFFF6B6B));
  EXPECT_EQ(s.surface, Color(0xFF1A1A2E));
  EXPECT_EQ(s.surfaceContainerHighest, Color(0xFF222240));
  // Everything else keeps the seeded value.
  EXPECT_EQ(s.primaryContainer.argb, seeded.primaryContainer);
  EXPECT_EQ(s.onPrimaryContainer.argb, seeded.onPrimaryContainer);
  EXPECT_EQ(s.onSecondary.argb, seeded.onSecondary);
  EXPECT_EQ(s.tertiary.argb, seeded.tertiary);
  EXPECT_EQ(s.errorContainer.argb, seeded.errorContainer);
  EXPECT_EQ(s.surfaceContainer.argb, seeded.surfaceContainer);
  EXPECT_EQ(s.outline.argb, seeded.outline);
  EXPECT_EQ(s.inverseSurface.argb, seeded.inverseSurface);
  EXPECT_EQ(s.shadow, Color(0xFF000000));
  EXPECT_TRUE(s.isDark());
  EXPECT_EQ(dark().scaffoldBackground, Color(0xFF13132B));
  EXPECT_EQ(dark().divider, Color(0x0FFFFFFF));
  EXPECT_EQ(dark().cardColor, Color(0xFF1E1E3A));
}

// darkSeedScheme() returns roles that are written out in source, while tonalSpotDarkScheme()
// computes them from the seed. The two must agree as a whole, so a change to kBrandSeed or to the
// derivation fails here until the written roles are updated.
TEST(AppTheme, WrittenOutDarkSeedRolesAreTheDerivationOfTheBrandSeed) {
  EXPECT_TRUE(darkSeedScheme() == platform::colour::tonalSpotDarkScheme(kBrandSeed.argb))
      << "derive the roles again and write them into core/theme/dark_seed_scheme.cc";
}

// Checks where the modes differ, including what is left unset. A light card has no border while a
// dark one does, and the lightOnly group exists in the light looks alone.
TEST(AppTheme, ComponentLooksPerMode) {
  const auto& l = light().looks;
  const auto& d = dark().looks;
  EXPECT_EQ(l.card.radius, 16);
  EXPECT_FALSE(l.card.border);
  EXPECT_EQ(d.card.radius, 12);
  // An ASSERT stops the test here if the border is unset, because the next line dereferences it.
  // The check on lightOnly below works the same way.
  ASSERT_TRUE(d.card.border);
  EXPECT_EQ(d.card.border->color, Color(0x0FFFFFFF));
  // The whole side is compared, so colour and width must both match: the colour is the same in
  // both modes, but the width is 2 in light and 1.5 in dark.
  EXPECT_EQ(l.input.focusedBorder, (engine::BorderSide{0xFFFF7A00, 2}));
  EXPECT_EQ(d.input.focusedBorder, (engine::BorderSide{0xFFFF7A00, 1.5}));
  EXPECT_EQ(l.navigationBar.height, 72);
  EXPECT_EQ(d.navigationBar.height, 68);
  EXPECT_EQ(l.appBar.background, Color(0xE6FFFCF8));  // the glass colour
  EXPECT_EQ(d.appBar.scrolledUnderElevation, 1);
  EXPECT_EQ(d.snackBar.background, dark().colorScheme.inverseSurface);
  ASSERT_TRUE(l.lightOnly);
  EXPECT_EQ(l.lightOnly->switchTrackOn, Color(0x50FF7A00));
  // The half rounds up, giving 128 or 0x80. The same alpha has to reach the engine theme, where
  // scrollbar.thumb is expected to be 0x809A9188.
  EXPECT_EQ(l.lightOnly->scrollbarThumb.alpha(), 128);  // 0.5 × 255 = 127.5
  EXPECT_FALSE(d.lightOnly);
}

// Compares addresses rather than contents, so a second build with equal values would still fail.
// Code that holds a reference to a theme or compares theme pointers, as the theme mode tests do,
// relies on this identity.
TEST(AppTheme, DefaultThemeIsBuiltOnce) {
  EXPECT_EQ(AppTheme::defaultTheme().lightTheme.get(), AppTheme::defaultTheme().lightTheme.get());
  EXPECT_EQ(&AppTheme::defaultTheme(), &AppTheme::defaultTheme());
  EXPECT_EQ(&QuorvelThemeExtras::light(), &QuorvelThemeExtras::light());
}

TEST(AppTheme, AccentTintRoundsTheOpacityPerBrightness) {
  Color orange = 0xFFFF7A00;
  EXPECT_EQ(AppTheme::accentTint(light(), orange).alpha(), 28);
  EXPECT_EQ(AppTheme::accentTint(dark(), orange).alpha(), 56);
  EXPECT_EQ(AppTheme::accentTint(light(), orange, 0.12).alpha(), 31);
  EXPECT_EQ(AppTheme::accentTint(dark(), orange, 0.12, 0.22).alpha(), 56);
  // Masking off the top byte shows that tinting replaces only the alpha and leaves red, green and
  // blue as they were.
  EXPECT_EQ(AppTheme::accentTint(light(), orange).argb & 0xFFFFFF, 0xFF7A00u);
}

// In dark mode the elevated flag has no effect and the list stays empty. In light mode a resting
// card gets two shadows and a raised one three, with the orange glow at index 1, so the order of
// the list matters to these checks.
TEST(AppTheme, CardShadowIsEmptyInDarkEvenWhenElevated) {
  EXPECT_TRUE(AppTheme::cardShadow(Brightness::Dark).empty());
  EXPECT_TRUE(AppTheme::cardShadow(Brightness::Dark, true).empty());
  auto resting = AppTheme::cardShadow(Brightness::Light);
  // The size is asserted before indexing, since reading past the end of a shorter list would be
  // undefined.
  ASSERT_EQ(resting.size(), 2u);
  // The expected colour goes through withOpacity() as well, so this pins the opacity of 0.045 and
  // not a particular rounding of it; 0.045 × 255 is 11.475.
  EXPECT_EQ(resting[0].color, Color(0xFF2A2218).withOpacity(0.045));
  EXPECT_EQ(resting[1].offset, (engine::Offset{0, 6}));
  EXPECT_EQ(resting[1].blur, 14);
  auto raised = AppTheme::cardShadow(Brightness::Light, true);
  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[1].color, Color(0xFFFF7A00).withOpacity(0.12));
  EXPECT_EQ(raised[1].blur, 28);
}

// Despite its name, the function serves both modes. Given the dark theme it returns a hairline
// border, the dark card colour and no shadows, even when elevated is requested; given the light
// theme it returns shadows and no border.
TEST(AppTheme, LightCardDecorationFollowsTheMode) {
  auto d = AppTheme::lightCardDecoration(dark(), /*elevated=*/true);
  ASSERT_TRUE(d.border);
  EXPECT_EQ(d.border->color, Color(0x0FFFFFFF));
  EXPECT_EQ(d.border->width, 1);
  EXPECT_TRUE(d.shadows.empty());
  EXPECT_EQ(d.color, Color(0xFF1E1E3A));
  EXPECT_EQ(d.radius, engine::BorderRadius::all(12));

  // A colour and radius passed by the caller replace the theme's own. Without them, as in the last
  // two checks, the light card takes the surface colour 0xFFFFFCF8 and, not being elevated, the
  // two resting shadows.
  auto l = AppTheme::lightCardDecoration(light(), true, Color(0xFF123456), engine::BorderRadius::all(20));
  EXPECT_FALSE(l.border);
  EXPECT_EQ(l.shadows.size(), 3u);
  EXPECT_EQ(l.color, Color(0xFF123456));
  EXPECT_EQ(l.radius, engine::BorderRadius::all(20));
  EXPECT_EQ(AppTheme::lightCardDecoration(light()).shadows.size(), 2u);
  EXPECT_EQ(AppTheme::lightCardDecoration(light()).color, Color(0xFFFFFCF8));
}

// A description without extras gets the dark set whatever its own brightness. A light theme built
// by hand must therefore attach its extras, or its glass, glow and gradients come out dark.
TEST(AppTheme, ExtrasFallBackToTheDarkSetEvenInLightMode) {
  // Works on a copy, so resetting the extras does not touch the shared light theme that the checks
  // below still read.
  ThemeDescription bare = light();
  bare.extras.reset();
  // Comparing addresses shows that the fallback is the shared dark set itself and not an equal
  // copy.
  EXPECT_EQ(&quorvelExtras(bare), &QuorvelThemeExtras::dark());
  EXPECT_EQ(quorvelExtras(light()).glassColor, Color(0xE6FFFCF8));
  EXPECT_EQ(quorvelExtras(light()).glowColor.alpha(), 71);  // 0.28 × 255 = 71.4
  EXPECT_EQ(quorvelExtras(dark()).glowColor, Color(0x66FF7A00));
  EXPECT_EQ(quorvelExtras(dark()).heroGradient.colors.size(), 2u);
}

// The ends of the blend must equal the inputs exactly, so no rounding drift is allowed at 0 or 1.
// The midpoint then shows how single fields blend.
TEST(AppTheme, ExtrasBlendFieldByField) {
  const auto& a = QuorvelThemeExtras::light();
  const auto& b = QuorvelThemeExtras::dark();
  EXPECT_EQ(QuorvelThemeExtras::lerp(a, b, 0), a);
  EXPECT_EQ(QuorvelThemeExtras::lerp(a, b, 1), b);
  // For the first page colour, red goes from 0xF8 to 0x13, that is from 248 to 19. The midpoint is
  // 133.5 and has to round up, which the added 1 in the integer expression below reproduces as 268
  // / 2 = 134.
  auto mid = QuorvelThemeExtras::lerp(a, b, 0.5);
  // Same-shaped page gradients blend colour by colour.
  EXPECT_EQ(mid.pageGradient.colors[0].red(), (0xF8 + 0x13 + 1) / 2);
  // Light shadows fade towards nothing rather than vanishing at once.
  ASSERT_EQ(mid.cardShadow.size(), 2u);
  // The two bounds together require a partly faded shadow: still visible at the midpoint, but
  // weaker than in the light set.
  EXPECT_LT(mid.cardShadow[1].color.alpha(), a.cardShadow[1].color.alpha());
  EXPECT_GT(mid.cardShadow[1].color.alpha(), 0);
}

// Whole vectors are compared, so the number and order of the stops are fixed too: two in dark,
// ending in transparent, and three in light.
TEST(AppTheme, WelcomeHeaderGradientPerBrightness) {
  EXPECT_EQ(AppTheme::welcomeHeaderGradient(Brightness::Dark),
            (std::vector<Color>{0x2AFF7A00, engine::colors::transparent}));
  EXPECT_EQ(AppTheme::welcomeHeaderGradient(Brightness::Light),
            (std::vector<Color>{0xFFFFF6EB, 0xFFFFEDD8, 0xFFF8F4ED}));
}

// Each band includes its lower bound: 899.9 still gets side gutters of 16 and 900 gets 24, then
// 1199.9 stays at 24 and 1200 moves to 32. The width of 320 shows that the narrowest band has no
// smaller step at phone size.
TEST(QuorvelLayout, PageGuttersTakeTheWiderBandAtTheBoundary) {
  struct Case {
    double width;
    engine::EdgeInsets want;
  } cases[] = {
      {899.9, engine::EdgeInsets::ltrb(16, 12, 16, 24)},  {900, engine::EdgeInsets::ltrb(24, 16, 24, 28)},
      {1199.9, engine::EdgeInsets::ltrb(24, 16, 24, 28)}, {1200, engine::EdgeInsets::ltrb(32, 16, 32, 32)},
      {320, engine::EdgeInsets::ltrb(16, 12, 16, 24)},
  };
  for (const auto& c : cases) EXPECT_EQ(QuorvelLayout::pageGutters(c.width), c.want) << c.width;
  // The chip background is the given colour with alpha 0x1C, or 28, the same value accentTint()
  // yields for the light theme by default.
  auto chip = QuorvelLayout::iconChip(light(), Color(0xFF1565C0));
  EXPECT_EQ(chip.color, Color(0x1C1565C0));
  EXPECT_EQ(chip.radius, engine::BorderRadius::all(12));
}

// Scheme roles keep their own names as keys, while other values get short ones such as "scaffold"
// and "icon". Since the keys are plain strings, renaming one breaks its readers at run time and
// not at compile time.
TEST(AppTheme, EngineThemeCarriesRolesAndStylesByName) {
  auto d = toEngineTheme(dark());
  EXPECT_TRUE(d->dark);
  EXPECT_EQ(d->color("primary"), Color(0xFFFF7A00));
  EXPECT_EQ(d->color("surfaceContainerHighest"), Color(0xFF222240));
  EXPECT_EQ(d->color("scaffold"), Color(0xFF13132B));
  EXPECT_EQ(d->text("titleLarge").fontSize, 17);
  EXPECT_EQ(toEngineTheme(light())->color("icon"), Color(0xFF6B635A));
}

namespace {

// One expected colour: the lookup key and its packed ARGB value.
struct ColourKey {
  const char* key;
  std::uint32_t want;
};
// One expected number, such as a radius, a width, a padding or an elevation. Metrics are kept
// apart from colours, so a key names a value only within its own store.
struct MetricKey {
  const char* key;
  double want;
};

// Checks one engine theme against three lists. The checks are EXPECTs that print the key, so one
// run reports every mismatch instead of stopping at the first. A key in neither list goes
// unnoticed, so a new look needs an entry here to be covered.
void expectKeys(const engine::ThemeData& d, std::initializer_list<ColourKey> colours,
                std::initializer_list<MetricKey> metrics, std::initializer_list<const char*> absent) {
  for (const auto& c : colours) {
    EXPECT_TRUE(d.hasColor(c.key)) << c.key;
    EXPECT_EQ(d.color(c.key).argb, c.want) << c.key;
  }
  for (const auto& m : metrics) {
    // Presence is checked separately because 0 is a real value for some metrics, such as
    // appBar.elevation. The -1 passed below matches no expected metric in either list.
    EXPECT_EQ(d.metrics.count(m.key), 1u) << m.key;
    EXPECT_DOUBLE_EQ(d.metric(m.key, -1), m.want) << m.key;
  }
  // An absent key must be missing from the colours, the metrics and the text styles alike, so the
  // lists below need not say which kind of value they mean.
  for (const char* key : absent)
    EXPECT_TRUE(!d.hasColor(key) && !d.metrics.count(key) && !d.textStyles.count(key)) << key << " should be absent";
}

}  // namespace

// Covers the light looks after flattening, where one look spreads over several keys. The focused
// input border {0xFFFF7A00, 2}, for example, becomes the colour input.focusedBorder and the metric
// input.focusedBorder.width, and paddings split into .h and .v.
TEST(AppTheme, EngineThemeCarriesTheLightComponentLooks) {
  auto d = toEngineTheme(light());
  expectKeys(*d,
             {
                 {"appBar.background", 0xE6FFFCF8},
                 {"appBar.foreground", 0xFF1C1814},
                 {"appBar.icon", 0xFF6B635A},
                 {"input.fill", 0xFFFFFFFF},
                 {"input.border", 0xFFD9D0C4},
                 {"input.enabledBorder", 0xFFEBE4DA},
                 {"input.focusedBorder", 0xFFFF7A00},
                 {"input.errorBorder", 0xFFC62828},
                 {"button.elevated.background", 0xFFFF7A00},
                 {"button.elevated.shadow", 0x66FF7A00},
                 {"button.filled.foreground", 0xFFFFFFFF},
                 {"button.outlined.background", 0xFFFFFCF8},
                 {"button.outlined.foreground", 0xFFE06800},
                 {"button.outlined.border", 0xFFD9D0C4},
                 {"button.text.foreground", 0xFFE06800},
                 {"button.icon.foreground", 0xFF6B635A},
                 {"button.icon.hover", 0x12FF7A00},
                 {"button.floating.background", 0xFFFF7A00},
                 {"navigationBar.background", 0xE6FFFCF8},
                 {"navigationBar.indicator", 0x24FF7A00},
                 {"navigationBar.unselectedIcon", 0xFF9A9188},
                 {"navigationRail.background", 0xFFFFFCF8},
                 {"navigationRail.indicator", 0x24FF7A00},
                 {"chip.background", 0xFFFFFFFF},
                 {"chip.selected", 0x24FF7A00},
                 {"chip.border", 0xFFEBE4DA},
                 {"dialog.background", 0xFFFFFCF8},
                 {"dialog.shadow", 0x281C1917},
                 {"sheet.dragHandle", 0xFFD9D0C4},
                 {"sheet.shadow", 0x1F2A2218},
                 {"snackBar.background", 0xFF2A241E},
                 {"snackBar.action", 0xFFFFB366},
                 {"tabBar.indicator", 0xFFFF7A00},
                 {"tabBar.selected", 0xFFE06800},
                 {"tabBar.unselected", 0xFF9A9188},
                 {"tabBar.pressed", 0x0FFF7A00},
                 {"listTile.icon", 0xFF6B635A},
                 {"listTile.selected", 0x14FF7A00},
                 {"divider", 0xFFEBE4DA},
                 // The looks only the light theme sets.
                 {"switch.thumbOn", 0xFFFF7A00},
                 {"switch.thumbOff", 0xFFD9D0C4},
                 {"switch.trackOn", 0x50FF7A00},
                 {"switch.trackOff", 0xFFE6DFD4},
                 {"checkbox.fill", 0xFFFF7A00},
                 {"checkbox.tick", 0xFFFFFFFF},
                 {"checkbox.border", 0xFFD9D0C4},
                 {"radio.unselected", 0xFF9A9188},
                 {"progress.track", 0xFFE6DFD4},
                 {"badge.background", 0xFFFF7A00},
                 {"banner.background", 0xFFF0EBE3},
                 {"segment.selectedBackground", 0x24FF7A00},
                 {"segment.selectedText", 0xFFE06800},
                 {"segment.background", 0xFFF8F4EE},
                 {"segment.border", 0xFFEBE4DA},
                 {"slider.overlay", 0x18FF7A00},
                 {"datePicker.header", 0xFFFF7A00},
                 {"datePicker.dayText", 0xFF1C1814},
                 {"timePicker.field", 0xFFF8F4EE},
                 {"dropdown.border", 0xFFEBE4DA},
                 {"searchBar.border", 0xFFD9D0C4},
                 {"searchBar.hint", 0xFF9A9188},
                 {"scrollbar.thumb", 0x809A9188},
                 {"dataTable.heading", 0xFFF8F4EE},
                 {"menu.shadow", 0x1F2A2218},
                 {"tooltip.background", 0xFF292524},
                 {"tooltip.text", 0xFFFAFAF9},
                 {"popupMenu.shadow", 0x1E1C1917},
                 {"expansionTile.iconCollapsed", 0xFF9A9188},
             },
             {
                 {"appBar.elevation", 0},
                 {"appBar.scrolledUnderElevation", 0},
                 {"appBar.icon.size", 22},
                 {"radius.card", 16},
                 {"input.radius", 12},
                 {"input.padding.h", 16},
                 {"input.padding.v", 16},
                 {"input.enabledBorder.width", 1},
                 {"input.focusedBorder.width", 2},
                 {"input.focusedErrorBorder.width", 2},
                 {"button.filled.radius", 12},
                 {"button.filled.padding.h", 28},
                 {"button.filled.padding.v", 16},
                 {"button.filled.elevation", 0},
                 {"button.outlined.border.width", 1.5},
                 {"button.text.padding.h", 16},
                 {"button.text.padding.v", 10},
                 {"button.floating.elevation", 2},
                 {"navigationBar.height", 72},
                 {"navigationBar.selectedIcon.size", 26},
                 {"navigationBar.unselectedIcon.size", 24},
                 {"chip.radius", 100},
                 {"chip.border.width", 1},
                 {"chip.padding.h", 12},
                 {"chip.padding.v", 6},
                 {"dialog.radius", 16},
                 {"dialog.elevation", 8},
                 {"sheet.radius", 24},
                 {"snackBar.radius", 8},
                 {"listTile.radius", 8},
                 {"listTile.inset", 16},
                 {"divider.thickness", 1},
                 {"divider.space", 1},
                 {"checkbox.radius", 4},
                 {"checkbox.border.width", 1.5},
                 {"dropdown.radius", 8},
                 {"dropdown.elevation", 4},
                 {"scrollbar.thickness", 6},
                 {"scrollbar.radius", 4},
                 {"menu.elevation", 6},
                 {"popupMenu.radius", 12},
                 {"tooltip.radius", 6},
                 {"tooltip.text.size", 12},
             },
             // Text and icon buttons keep the renderer's shape and size.
             {"button.text.radius", "button.icon.radius", "button.icon.padding.h", "tabBar.divider"});
  // Some component styles are text theme entries passed on unchanged and are compared whole.
  // Others, such as the floating label, are checked only for the weight, colour or size that
  // matters.
  const TextTheme& tt = light().textTheme;
  EXPECT_EQ(d->text("appBar.title"), tt.titleLarge);
  EXPECT_EQ(d->text("input.floatingLabel").fontWeight, 600);
  EXPECT_EQ(d->text("input.floatingLabel").color, Color(0xFFE06800));
  EXPECT_EQ(d->text("input.hint"), tt.bodySmall);
  EXPECT_EQ(d->text("button.text.text").fontSize, 14);
  EXPECT_EQ(d->text("navigationBar.selectedLabel").fontWeight, 700);
  EXPECT_EQ(d->text("chip.label").color, Color(0xFF1C1814));
  EXPECT_EQ(d->text("snackBar.text").color, Color(0xFFFFFCF8));
  EXPECT_EQ(d->text("tabBar.unselectedLabel").fontSize, tt.labelMedium.fontSize);
}

// The dark theme sets fewer looks than the light one, so the list of absent keys carries as much
// weight here as the values. A look that leaked across from light, such as switch.thumbOn, would
// fail there.
TEST(AppTheme, EngineThemeCarriesTheDarkComponentLooks) {
  auto d = toEngineTheme(dark());
  // The snack bar colours come from the scheme rather than from brand literals, so their expected
  // values are read from it. They then follow the seed without an edit to the table.
  const ColorScheme& s = dark().colorScheme;
  expectKeys(*d,
             {
                 {"appBar.background", 0xFF1A1A2E},
                 {"appBar.foreground", 0xFFFFFFFF},
                 {"appBar.icon", 0xFFFFFFFF},
                 {"card.border", 0x0FFFFFFF},
                 {"input.fill", 0xFF222240},
                 {"input.border", 0x19FFFFFF},
                 {"input.enabledBorder", 0x19FFFFFF},
                 {"input.focusedBorder", 0xFFFF7A00},
                 {"button.elevated.background", 0xFFFF7A00},
                 {"button.outlined.foreground", 0xFFFF7A00},
                 {"button.outlined.border", 0xFFFF7A00},
                 {"button.text.foreground", 0xFFFF7A00},
                 {"navigationBar.background", 0xFF1A1A2E},
                 {"navigationBar.indicator", 0x32FF7A00},
                 {"navigationBar.unselectedIcon", 0xFF8E8EA8},
                 {"navigationRail.background", 0xFF1A1A2E},
                 {"dialog.background", 0xFF1E1E3A},
                 {"sheet.background", 0xFF1E1E3A},
                 {"snackBar.background", s.inverseSurface.argb},
                 {"snackBar.action", s.onInverseSurface.argb},
                 {"tabBar.divider", 0x0FFFFFFF},
                 {"tabBar.selected", 0xFFFF7A00},
                 {"tabBar.unselected", 0xFF8E8EA8},
                 {"divider", 0x0FFFFFFF},
             },
             {
                 {"appBar.scrolledUnderElevation", 1},
                 {"radius.card", 12},
                 {"card.border.width", 1},
                 {"input.radius", 12},
                 {"input.padding.h", 14},
                 {"input.focusedBorder.width", 1.5},
                 {"button.elevated.padding.h", 24},
                 {"button.elevated.padding.v", 14},
                 {"button.filled.padding.h", 28},
                 {"button.outlined.border.width", 1},
                 {"button.floating.elevation", 3},
                 {"navigationBar.height", 68},
                 {"navigationBar.selectedIcon.size", 24},
                 {"chip.radius", 100},
                 {"chip.padding.h", 8},
                 {"chip.padding.v", 2},
                 {"chip.border.width", 0},  // a pill without a border
                 {"dialog.radius", 16},
                 {"sheet.radius", 20},
                 {"snackBar.radius", 8},
                 {"tabBar.divider.width", 1},
                 {"listTile.radius", 8},
             },
             {"button.outlined.background", "button.icon.hover", "chip.background", "dialog.elevation", "input.label",
              "input.errorBorder", "listTile.selected", "navigationRail.height",
              // The dark theme leaves these to the renderer.
              "switch.thumbOn", "checkbox.fill", "progress.track", "segment.selectedBackground", "datePicker.header",
              "scrollbar.thumb", "tooltip.background", "popupMenu.background"});
  // The dark title is pinned field by field, whereas the light test compares its title with
  // titleLarge as a whole.
  const auto title = d->text("appBar.title");
  EXPECT_EQ(title.fontSize, 18);
  EXPECT_EQ(title.fontWeight, 700);
  EXPECT_EQ(title.letterSpacing, -0.2);
  EXPECT_EQ(title.color, Color(0xFFFFFFFF));
  EXPECT_EQ(d->text("input.hint").color, Color(0x64FFFFFF));
  EXPECT_EQ(d->text("input.hint").fontWeight, 400);
  EXPECT_EQ(d->text("navigationBar.selectedLabel").fontSize, 12);
  EXPECT_EQ(d->text("navigationBar.selectedLabel").fontWeight, 600);
}
