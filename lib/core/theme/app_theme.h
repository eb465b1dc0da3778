#pragma once
// The application's two themes and the decoration functions built on them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/box_decoration.h"
#include "core/theme/theme_description.h"

namespace engine {
class BuildContext;
}

namespace hub::theme {

class AppTheme {
 public:
  std::shared_ptr<const ThemeDescription> lightTheme, darkTheme;

  // Two process-wide themes, each built once on first use.
  static const AppTheme& defaultTheme();

  // `color` at `darkOpacity` under a dark scheme, else at `lightOpacity`.
  static engine::Color accentTint(engine::BuildContext& context, engine::Color color, double lightOpacity = 0.11,
                                  double darkOpacity = 0.22);
  static engine::Color accentTint(const ThemeDescription& theme, engine::Color color, double lightOpacity = 0.11,
                                  double darkOpacity = 0.22);

  // Empty for dark; the light extras' resting or raised shadow otherwise.
  static std::vector<engine::Shadow> cardShadow(Brightness brightness, bool elevated = false);

  // Light: fill and light card shadow, no border. Dark: fill and a 1-px border
  // in the divider colour, no shadow. Fill defaults to the card colour,
  // corners to 12.
  static BoxDecoration lightCardDecoration(engine::BuildContext& context, bool elevated = false,
                                           std::optional<engine::Color> color = std::nullopt,
                                           std::optional<engine::BorderRadius> borderRadius = std::nullopt);
  static BoxDecoration lightCardDecoration(const ThemeDescription& theme, bool elevated = false,
                                           std::optional<engine::Color> color = std::nullopt,
                                           std::optional<engine::BorderRadius> borderRadius = std::nullopt);

  static std::vector<engine::Color> welcomeHeaderGradient(Brightness brightness);

  static void showErrorSnackBar(engine::BuildContext& context, std::string message);
  static void showSuccessSnackBar(engine::BuildContext& context, std::string message);
};

// The extras of the current theme; the dark set when the theme has none.
const QuorvelThemeExtras& quorvelExtras(engine::BuildContext& context);
const QuorvelThemeExtras& quorvelExtras(const ThemeDescription& theme);

// The seed every dark role starts from before the brand overrides.
inline constexpr engine::Color kBrandSeed = 0xFFFF7A00;

}  // namespace hub::theme
