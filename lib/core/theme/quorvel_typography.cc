/*
 * Chooses the font family and builds the text styles for one brightness. The family is looked up
 * once and cached; build(brightness) passes it to the two-argument overload, which works from its
 * arguments alone and so does not depend on the installed fonts. Brightness changes only the
 * colours: sizes, weights, spacing and heights are the same in both themes.
 */
#include "core/theme/quorvel_typography.h"

#include "engine/ui/color.h"
#include "platform/fonts/font_families.h"

namespace hub::theme {

using engine::Color;
using engine::TextStyle;

std::string QuorvelTypography::pickFamily(bool (*installed)(const std::string&)) {
  // The family cannot be fetched at run time here; when it is missing, the
  // nearest faces in feel (geometric, open counters) stand in.
  static const char* const kCandidates[] = {kBrandFamily, "Manrope",   "Inter",      "Cantarell",
                                            "Noto Sans",  "Open Sans", "DejaVu Sans"};
  // The first hit wins, so the array's order is the preference: if Inter and Open Sans are the
  // only ones installed, Inter is picked.
  for (const char* f : kCandidates)
    if (installed(f)) return f;
  return "sans-serif";
}

const std::string& QuorvelTypography::fontFamily() {
  // The pick is made on the first call only, so a font installed while the program runs is not
  // noticed.
  static const std::string family = pickFamily(&platform::fonts::familyInstalled);
  return family;
}

TextTheme QuorvelTypography::build(Brightness brightness) { return build(brightness, fontFamily()); }

TextTheme QuorvelTypography::build(Brightness brightness, const std::string& family) {
  bool dark = brightness == Brightness::Dark;
  // Four steps of emphasis: dark uses white at falling opacity, light uses solid colours.
  // bodySmall takes muted, for instance, which in dark is white at 0.72.
  Color primary = dark ? Color(0xFFFFFFFF) : Color(0xFF1C1814);
  Color secondary = dark ? engine::colors::white.withOpacity(0.88) : Color(0xFF3D3832);
  Color muted = dark ? engine::colors::white.withOpacity(0.72) : Color(0xFF6B635A);
  Color faint = dark ? engine::colors::white.withOpacity(0.55) : Color(0xFF9A9188);
  auto style = [&](double size, int weight, std::optional<double> spacing, double height, Color color) {
    TextStyle s;
    s.fontSize = size;
    s.fontWeight = weight;
    s.letterSpacing = spacing;
    s.height = height;
    s.color = color;
    s.fontFamily = family;
    return s;
  };
  // Leaves the letter spacing unset, which is not the same as setting it to 0.
  const std::optional<double> none;
  TextTheme t;
  t.displayLarge = style(36, 800, -1.0, 1.1, primary);
  t.displayMedium = style(30, 800, -0.6, 1.15, primary);
  t.displaySmall = style(26, 700, -0.4, 1.2, primary);
  t.headlineLarge = style(22, 700, -0.3, 1.25, primary);
  t.headlineMedium = style(20, 700, -0.2, 1.3, primary);
  t.headlineSmall = style(18, 600, none, 1.35, primary);
  t.titleLarge = style(17, 700, -0.15, 1.35, primary);
  t.titleMedium = style(15, 600, none, 1.4, primary);
  t.titleSmall = style(13, 600, none, 1.4, primary);
  t.bodyLarge = style(16, 400, none, 1.6, secondary);
  t.bodyMedium = style(14, 400, none, 1.55, secondary);
  t.bodySmall = style(12, 400, none, 1.5, muted);
  t.labelLarge = style(14, 700, 0.15, 1.3, primary);
  t.labelMedium = style(12, 600, none, 1.35, muted);
  t.labelSmall = style(11, 500, 0.35, 1.35, faint);
  return t;
}

}  // namespace hub::theme
