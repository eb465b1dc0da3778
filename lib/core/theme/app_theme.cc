/*
 * Builds the light and dark theme descriptions and offers helpers that read colours, shadows and
 * card decorations from whichever theme is in force. Each builder fills the colour scheme, text
 * theme and extras first, then derives the component looks from them. The pair is built once and
 * shared. Helpers that take a context look up the theme through themeOf and fall back to the
 * default dark theme when no scope is found.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_theme_scope.h"
#include "core/theme/dark_seed_scheme.h"
#include "core/theme/quorvel_typography.h"
#include "engine/ui/overlay.h"
#include "engine/ui/primitives/content.h"
#include "platform/colour/colour_scheme.h"

namespace hub::theme {

using engine::BorderRadius;
using engine::BorderSide;
using engine::Color;
using engine::EdgeInsets;
using engine::TextStyle;

namespace {

// Colours are written as alpha, red, green, blue, so a leading FF is opaque.
constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kOrange = 0xFFFF7A00;
constexpr Color kDeepOrange = 0xFFE06800;
constexpr Color kInk = 0xFF1C1814;
constexpr Color kMutedLight = 0xFF9A9188;
constexpr Color kUnselectedDark = 0xFF8E8EA8;
constexpr Color kDarkCard = 0xFF1E1E3A;
constexpr Color kDarkBar = 0xFF1A1A2E;
constexpr Color kDarkPage = 0xFF13132B;
// Alpha 0x0F is 15 of 255, about 6% white: a faint line that lets the dark surface show through.
constexpr Color kHairlineDark = 0x0FFFFFFF;

// Takes the style by value, so the text theme it came from is untouched. An argument left out
// keeps the style's own setting: with(tt.labelLarge, kWhite) changes the colour and nothing else.
TextStyle with(TextStyle s, std::optional<Color> color, std::optional<int> weight = std::nullopt,
               std::optional<double> size = std::nullopt) {
  if (color) s.color = color;
  if (weight) s.fontWeight = weight;
  if (size) s.fontSize = size;
  return s;
}

ColorScheme lightScheme() {
  ColorScheme s;
  s.brightness = Brightness::Light;
  s.primary = kOrange;
  s.onPrimary = kWhite;
  s.primaryContainer = 0xFFFFF0E3;
  s.onPrimaryContainer = 0xFF9A3412;
  s.secondary = 0xFF2E7D32;
  s.onSecondary = kWhite;
  s.secondaryContainer = 0xFFE8F3E9;
  s.onSecondaryContainer = 0xFF1B4332;
  s.tertiary = 0xFF1565C0;
  s.onTertiary = kWhite;
  s.tertiaryContainer = 0xFFE8F1FA;
  s.onTertiaryContainer = 0xFF0D47A1;
  s.error = 0xFFC62828;
  s.onError = kWhite;
  s.errorContainer = 0xFFFFEBEE;
  s.onErrorContainer = 0xFFB71C1C;
  s.surface = 0xFFFFFCF8;
  s.onSurface = kInk;
  s.surfaceDim = 0xFFF5F1EA;
  s.surfaceBright = kWhite;
  s.surfaceContainerLowest = 0xFFFFFCF8;
  s.surfaceContainerLow = 0xFFFAF7F2;
  s.surfaceContainer = 0xFFF8F4EE;
  s.surfaceContainerHigh = 0xFFF0EBE3;
  s.surfaceContainerHighest = 0xFFE6DFD4;
  s.onSurfaceVariant = 0xFF6B635A;
  s.outline = 0xFFD9D0C4;
  s.outlineVariant = 0xFFEBE4DA;
  s.shadow = 0xFF2A2218;
  // Alpha 0x99 is 153 of 255, so the scrim covers at 60%.
  s.scrim = 0x992A2218;
  s.inverseSurface = 0xFF2A241E;
  s.onInverseSurface = 0xFFFFFCF8;
  s.inversePrimary = 0xFFFFB366;
  s.surfaceTint = engine::colors::transparent;
  // Roles the light palette does not name take what the toolkit derives from
  // the named ones when they are left out.
  s.background = s.surface;
  // These lines copy roles set above, so they must stay below them; moved up, they would copy
  // values not yet assigned. A later change to a source role does not reach its copy.
  s.onBackground = s.onSurface;
  s.surfaceVariant = s.surfaceContainerHighest;
  s.primaryFixed = s.primaryContainer;
  s.primaryFixedDim = s.primary;
  s.onPrimaryFixed = s.onPrimaryContainer;
  s.onPrimaryFixedVariant = s.onPrimaryContainer;
  s.secondaryFixed = s.secondaryContainer;
  s.secondaryFixedDim = s.secondary;
  s.onSecondaryFixed = s.onSecondaryContainer;
  s.onSecondaryFixedVariant = s.onSecondaryContainer;
  s.tertiaryFixed = s.tertiaryContainer;
  s.tertiaryFixedDim = s.tertiary;
  s.onTertiaryFixed = s.onTertiaryContainer;
  s.onTertiaryFixedVariant = s.onTertiaryContainer;
  return s;
}

ColorScheme darkScheme() {
  // Starts from the full seed scheme and replaces only the roles below. The rest, such as the
  // containers, keep the seed's values and do not follow a change to kOrange.
  ColorScheme s = ColorScheme::from(darkSeedScheme());
  s.primary = kOrange;
  s.onPrimary = kWhite;
  s.secondary = 0xFF4CAF50;
  s.error = 0xFFFF6B6B;
  s.surface = kDarkBar;
  s.surfaceContainerHighest = 0xFF222240;
  return s;
}

// A button look with the theme's radius of 12; text and icon buttons drop it.
ButtonLook button(std::optional<Color> bg, std::optional<Color> fg, EdgeInsets padding, std::optional<TextStyle> text) {
  // Only these five fields are filled. Border, elevation, shadow and hover colours are left for
  // the caller to set on the result.
  ButtonLook b;
  b.background = bg;
  b.foreground = fg;
  b.padding = padding;
  b.text = text;
  b.radius = 12;
  return b;
}

// Text buttons: the label at 14 and weight 600, and no radius of their own.
ButtonLook textButtonLook(Color foreground) {
  TextStyle label;
  label.fontSize = 14;
  label.fontWeight = 600;
  ButtonLook b = button(std::nullopt, foreground, EdgeInsets::symmetric(16, 10), label);
  b.radius.reset();
  return b;
}

// Sets no font family, unlike a style taken from the text theme.
TextStyle snackBarText(Color color) {
  TextStyle text;
  text.fontSize = 14;
  text.fontWeight = 500;
  text.color = color;
  return text;
}

ThemeDescription buildLight() {
  ThemeDescription t;
  t.brightness = Brightness::Light;
  t.colorScheme = lightScheme();
  // Transparent, so whatever is painted behind the page shows through; the canvas below has the
  // opaque colour.
  t.scaffoldBackground = engine::colors::transparent;
  t.canvas = 0xFFF5F1EA;
  t.divider = 0xFFEBE4DA;
  t.cardColor = 0xFFFFFCF8;
  t.textTheme = t.primaryTextTheme = QuorvelTypography::build(Brightness::Light);
  t.iconTheme = {22.0, Color(0xFF6B635A)};
  t.primaryIconTheme = {22.0, kOrange};
  // Must be set before the looks, since the app bar and navigation bar dereference it for
  // glassColor.
  t.extras = QuorvelThemeExtras::light();
  // Both references point into t, so writes through l land in the description that is returned.
  const TextTheme& tt = t.textTheme;
  ComponentLooks& l = t.looks;

  // Braced looks are filled by position. Reordering fields of the same type in the struct would
  // still compile but would put colours and sizes in the wrong places.
  l.appBar = {t.extras->glassColor, kInk, 0, 0, 22, Color(0xFF6B635A), tt.titleLarge, false};
  l.card = {0xFFFFFCF8, 16, std::nullopt, true};
  l.input.fill = kWhite;
  l.input.contentPadding = EdgeInsets::all(16);
  l.input.border = {0xFFD9D0C4, 1};
  l.input.enabledBorder = {0xFFEBE4DA, 1};
  // A focused field is told apart by width as well as colour: 2 against 1. The error borders below
  // follow the same step.
  l.input.focusedBorder = {kOrange, 2};
  l.input.errorBorder = BorderSide{0xFFC62828, 1};
  l.input.focusedErrorBorder = BorderSide{0xFFC62828, 2};
  l.input.label = tt.labelMedium;
  l.input.floatingLabel = with(tt.labelMedium, kDeepOrange, 600);
  l.input.hint = tt.bodySmall;

  TextStyle whiteLabel = with(tt.labelLarge, kWhite);
  l.elevatedButton = button(kOrange, kWhite, EdgeInsets::symmetric(28, 16), whiteLabel);
  // The elevated and filled buttons are otherwise built from the same values; this orange shadow
  // is what sets them apart.
  l.elevatedButton.shadowColor = kOrange.withOpacity(0.4);
  l.filledButton = button(kOrange, kWhite, EdgeInsets::symmetric(28, 16), whiteLabel);
  l.outlinedButton = button(Color(0xFFFFFCF8), kDeepOrange, EdgeInsets::symmetric(28, 16), std::nullopt);
  l.outlinedButton.border = BorderSide{0xFFD9D0C4, 1.5};
  l.textButton = textButtonLook(kDeepOrange);
  l.iconButton = button(std::nullopt, Color(0xFF6B635A), EdgeInsets{}, std::nullopt);
  l.iconButton.radius.reset();
  // Alpha 0x12 is 18 of 255, about 7% of the same orange as kOrange.
  l.iconButton.hoverOverlay = Color(0x12FF7A00);
  l.floatingButton = button(kOrange, kWhite, EdgeInsets{}, std::nullopt);
  l.floatingButton.elevation = 2;

  l.navigationBar = {72.0,
                     t.extras->glassColor,
                     kOrange.withOpacity(0.14),
                     with(tt.labelMedium, kDeepOrange, 700),
                     with(tt.labelMedium, kMutedLight, 500),
                     26,
                     24,
                     kOrange,
                     kMutedLight};
  // Base for both rail labels: the first adds a colour and weight 600, the second only a colour,
  // so its weight stays unset. The 0x24 alpha below is 36 of 255, about 0.14, which matches the
  // opacity given to kOrange in the navigation bar.
  TextStyle rail12;
  rail12.fontSize = 12;
  l.navigationRail = {
      std::nullopt, Color(0xFFFFFCF8), Color(0x24FF7A00), with(rail12, kDeepOrange, 600), with(rail12, kMutedLight), 24,
      24,           kOrange,           kMutedLight};
  l.chip.background = kWhite;
  l.chip.selected = kOrange.withOpacity(0.14);
  l.chip.border = BorderSide{0xFFEBE4DA, 1};
  l.chip.label = with(tt.labelMedium, kInk);
  l.chip.padding = EdgeInsets::symmetric(12, 6);
  l.dialog = {0xFFFFFCF8, 16, 8.0, Color(0x281C1917), std::nullopt, tt.titleLarge, tt.bodyMedium};
  l.bottomSheet = {0xFFFFFCF8,        24,           std::nullopt, Color(0xFF2A2218).withOpacity(0.12),
                   Color(0xFFD9D0C4), std::nullopt, std::nullopt};
  // These three colours repeat the scheme's inverseSurface, onInverseSurface and inversePrimary as
  // literals, so a change to those roles in lightScheme must be made here too. The dark builder
  // reads its scheme instead.
  l.snackBar = {0xFF2A241E, snackBarText(0xFFFFFCF8), 0xFFFFB366, 8, true};
  l.tabBar = {kOrange,
              std::nullopt,
              kDeepOrange,
              kMutedLight,
              with(tt.labelLarge, kDeepOrange),
              with(tt.labelMedium, kMutedLight),
              kOrange.withOpacity(0.06)};
  l.listTile = {8, 16, Color(0xFF6B635A), kInk, Color(0x14FF7A00)};
  l.divider = {0xFFEBE4DA, 1, 1};

  // Looks that only the light theme fills; buildDark leaves lightOnly at its default, so code that
  // reads it must cope with a theme that has not set it.
  LightOnlyLooks o;
  // Short names for values used several times below. They equal the scheme's
  // surfaceContainerHighest, outline, surface and surfaceContainer, in that order, but are copies
  // and do not follow it.
  const Color track = 0xFFE6DFD4, line = 0xFFD9D0C4, paper = 0xFFFFFCF8, field = 0xFFF8F4EE;
  o.switchThumbOn = kOrange;
  o.switchThumbOff = line;
  o.switchTrackOn = 0x50FF7A00;
  o.switchTrackOff = track;
  o.checkboxFill = kOrange;
  o.checkboxTick = kWhite;
  o.checkboxBorder = line;
  o.radioSelected = kOrange;
  o.radioUnselected = kMutedLight;
  o.progress = kOrange;
  o.progressTrack = track;
  o.badgeBackground = kOrange;
  o.badgeText = kWhite;
  o.banner = 0xFFF0EBE3;
  o.segmentSelected = 0x24FF7A00;
  o.segmentSelectedText = kDeepOrange;
  o.segment = field;
  o.segmentText = 0xFF6B635A;
  o.segmentBorder = 0xFFEBE4DA;
  o.sliderActive = kOrange;
  o.sliderInactive = track;
  o.sliderOverlay = 0x18FF7A00;
  o.datePickerBackground = paper;
  o.datePickerHeader = kOrange;
  o.datePickerHeaderText = kWhite;
  o.dayText = kInk;
  o.timePickerBackground = paper;
  o.timePickerHand = kOrange;
  o.timePickerEntryIcon = 0xFF6B635A;
  o.timePickerField = field;
  o.dropdownBackground = paper;
  o.dropdownBorder = 0xFFEBE4DA;
  o.searchBar = field;
  o.searchBarBorder = line;
  o.searchText = kInk;
  o.searchHint = kMutedLight;
  o.searchView = paper;
  o.scrollbarThumb = kMutedLight.withOpacity(0.5);
  o.dataTableHeading = field;
  o.menu = paper;
  o.menuShadow = Color(0xFF2A2218).withOpacity(0.12);
  o.drawer = paper;
  o.tooltip = 0xFF292524;
  o.tooltipText = 0xFFFAFAF9;
  o.popupMenu = paper;
  o.popupMenuShadow = 0x1E1C1917;
  o.popupMenuText = kInk;
  o.expansionIcon = 0xFF6B635A;
  o.expansionIconCollapsed = kMutedLight;
  o.expansionText = kInk;
  // Assigned once all fields are set: this stores a copy, so a change made to o afterwards would
  // be lost.
  l.lightOnly = o;
  return t;
}

// Sets fewer looks than buildLight: icon themes, input error borders and the icon button, among
// others, keep the defaults of their types.
ThemeDescription buildDark() {
  ThemeDescription t;
  t.brightness = Brightness::Dark;
  t.colorScheme = darkScheme();
  t.scaffoldBackground = kDarkPage;
  t.canvas = kDarkPage;
  t.divider = kHairlineDark;
  t.cardColor = kDarkCard;
  t.textTheme = t.primaryTextTheme = QuorvelTypography::build(Brightness::Dark);
  t.extras = QuorvelThemeExtras::dark();
  const TextTheme& tt = t.textTheme;
  ComponentLooks& l = t.looks;

  // Built from nothing rather than from tt.titleLarge as in the light theme, so a change to the
  // text theme's title does not alter the dark bar.
  TextStyle barTitle;
  barTitle.fontFamily = QuorvelTypography::fontFamily();
  barTitle.fontSize = 18;
  barTitle.fontWeight = 700;
  barTitle.letterSpacing = -0.2;
  barTitle.color = kWhite;
  l.appBar = {kDarkBar, kWhite, 0, 1, 22, kWhite, barTitle, false};
  l.card = {kDarkCard, 12, BorderSide{kHairlineDark, 1}, false};
  l.input.fill = 0xFF222240;
  l.input.contentPadding = EdgeInsets::all(14);
  // Alpha 0x19 is 25 of 255, about 10% white, a little stronger than kHairlineDark so that a
  // field's edge stands out more than a divider.
  l.input.border = {0x19FFFFFF, 1};
  l.input.enabledBorder = {0x19FFFFFF, 1};
  l.input.focusedBorder = {kOrange, 1.5};
  TextStyle hint;
  hint.color = engine::colors::white.withAlpha(100);
  hint.fontWeight = 400;
  l.input.hint = hint;

  TextStyle whiteLabel = with(tt.labelLarge, kWhite);
  // Slightly tighter padding than the light theme's 28 by 16. The filled button below keeps the
  // same padding in both themes.
  l.elevatedButton = button(kOrange, kWhite, EdgeInsets::symmetric(24, 14), whiteLabel);
  l.filledButton = button(kOrange, kWhite, EdgeInsets::symmetric(28, 16), whiteLabel);
  l.outlinedButton = button(std::nullopt, kOrange, EdgeInsets::symmetric(24, 14), std::nullopt);
  l.outlinedButton.border = BorderSide{kOrange, 1};
  l.textButton = textButtonLook(kOrange);
  l.floatingButton = button(kOrange, kWhite, EdgeInsets{}, std::nullopt);
  l.floatingButton.elevation = 3;

  // Shared base for the bar and rail labels, which differ only in that the rail's unselected label
  // sets no weight. The 0x32 alpha used with them is 50 of 255, about 20%.
  TextStyle nav12;
  nav12.fontSize = 12;
  l.navigationBar = {
      68.0, kDarkBar, Color(0x32FF7A00), with(nav12, kOrange, 600), with(nav12, kUnselectedDark, 500), 24,
      24,   kOrange,  kUnselectedDark};
  l.navigationRail = {
      std::nullopt, kDarkBar, Color(0x32FF7A00), with(nav12, kOrange, 600), with(nav12, kUnselectedDark), 24,
      24,           kOrange,  kUnselectedDark};
  l.chip.padding = EdgeInsets::symmetric(8, 2);
  l.dialog = {kDarkCard, 16, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  l.bottomSheet = {kDarkCard, 20, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  // Reads the scheme, so it must come after darkScheme() has been assigned. The same role gives
  // both the text colour and the value after it, where the light theme uses two different colours.
  l.snackBar = {t.colorScheme.inverseSurface, snackBarText(t.colorScheme.onInverseSurface),
                t.colorScheme.onInverseSurface, 8, true};
  l.tabBar = {kOrange,     BorderSide{kHairlineDark, 1}, kOrange, kUnselectedDark, std::nullopt, std::nullopt,
              std::nullopt};
  l.listTile = {8, 16, std::nullopt, std::nullopt, std::nullopt};
  l.divider = {kHairlineDark, 1, 1};
  return t;
}

}  // namespace

// Built on the first call and kept for the whole run; the language makes this initialisation
// happen once even with several threads. Later calls give out the same pointers, which lets
// AnimatedAppTheme see by pointer comparison that a theme has not changed.
const AppTheme& AppTheme::defaultTheme() {
  static const std::shared_ptr<const ThemeDescription> light = std::make_shared<const ThemeDescription>(buildLight());
  static const std::shared_ptr<const ThemeDescription> dark = std::make_shared<const ThemeDescription>(buildDark());
  static const AppTheme pair{light, dark};
  return pair;
}

// Picks the opacity by the scheme's brightness: with 0.1 for light and 0.2 for dark, a dark theme
// gives 0.2.
Color AppTheme::accentTint(const ThemeDescription& theme, Color color, double lightOpacity, double darkOpacity) {
  return color.withOpacity(theme.colorScheme.isDark() ? darkOpacity : lightOpacity);
}

Color AppTheme::accentTint(engine::BuildContext& context, Color color, double lightOpacity, double darkOpacity) {
  return accentTint(themeOf(context), color, lightOpacity, darkOpacity);
}

std::vector<engine::Shadow> AppTheme::cardShadow(Brightness brightness, bool elevated) {
  // Dark cards have no shadow; lightCardDecoration gives them a border instead.
  if (brightness == Brightness::Dark) return {};
  const auto& e = QuorvelThemeExtras::light();
  return elevated ? e.elevatedCardShadow : e.cardShadow;
}

// Works for both themes despite its name. A light card gets shadows and no border; a dark one gets
// a border one unit wide, and `elevated` then has no effect. A colour or radius that is passed in
// wins in either theme.
BoxDecoration AppTheme::lightCardDecoration(const ThemeDescription& theme, bool elevated, std::optional<Color> color,
                                            std::optional<BorderRadius> borderRadius) {
  BoxDecoration d;
  d.color = color.value_or(theme.cardColor);
  d.radius = borderRadius.value_or(BorderRadius::all(12));
  if (theme.isDark()) {
    d.border = BorderSide{theme.divider, 1};
  } else {
    d.shadows = cardShadow(Brightness::Light, elevated);
  }
  return d;
}

BoxDecoration AppTheme::lightCardDecoration(engine::BuildContext& context, bool elevated, std::optional<Color> color,
                                            std::optional<BorderRadius> borderRadius) {
  return lightCardDecoration(themeOf(context), elevated, color, borderRadius);
}

// The lists differ in length, two colours for dark and three for light, so a caller must not pair
// them with a fixed number of stops.
std::vector<Color> AppTheme::welcomeHeaderGradient(Brightness brightness) {
  if (brightness == Brightness::Dark) return {0x2AFF7A00, engine::colors::transparent};
  return {0xFFFFF6EB, 0xFFFFEDD8, 0xFFF8F4ED};
}

namespace {

void showMessage(engine::BuildContext& context, std::string message, Color background, Color foreground) {
  engine::FloatingMessage m;
  m.text = std::move(message);
  m.background = background;
  m.foreground = foreground;
  engine::showFloatingMessage(context, std::move(m));
}

}  // namespace

void AppTheme::showErrorSnackBar(engine::BuildContext& context, std::string message) {
  const auto& scheme = themeOf(context).colorScheme;
  showMessage(context, std::move(message), scheme.error, scheme.onError);
}

void AppTheme::showSuccessSnackBar(engine::BuildContext& context, std::string message) {
  // A fixed green, equal to the light scheme's secondary. The dark scheme's secondary is another
  // green, so reading the role would change the message's background with the theme.
  showMessage(context, std::move(message), Color(0xFF2E7D32), themeOf(context).colorScheme.onPrimary);
}

// A theme without extras gets the dark ones even if it is light. Both builders here set extras, so
// this matters only for descriptions made elsewhere.
const QuorvelThemeExtras& quorvelExtras(const ThemeDescription& theme) {
  return theme.extras ? *theme.extras : QuorvelThemeExtras::dark();
}

const QuorvelThemeExtras& quorvelExtras(engine::BuildContext& context) { return quorvelExtras(themeOf(context)); }

// Use the reference at once rather than storing it: during a fade AnimatedAppTheme makes a new
// description for each build, and the earlier one can be freed.
const ThemeDescription& themeOf(engine::BuildContext& context) {
  if (const auto* scope = context.dependOn<AppThemeScope>()) return scope->theme();
  return *AppTheme::defaultTheme().darkTheme;
}

}  // namespace hub::theme
