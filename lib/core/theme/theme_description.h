#pragma once
// One complete theme: colour roles, text styles, page colours, the brand
// extras and the component looks.

#include <optional>

#include "core/theme/brightness.h"
#include "core/theme/color_scheme.h"
#include "core/theme/component_looks.h"
#include "core/theme/quorvel_theme_extras.h"
#include "core/theme/text_theme.h"

namespace hub::theme {

struct IconLook {
  std::optional<double> size;
  std::optional<engine::Color> color;
};

struct ThemeDescription {
  Brightness brightness = Brightness::Light;
  ColorScheme colorScheme;
  engine::Color scaffoldBackground, canvas, divider, cardColor;
  TextTheme textTheme, primaryTextTheme;
  IconLook iconTheme, primaryIconTheme;
  // Every shipped theme carries extras; a theme built elsewhere may not.
  std::optional<QuorvelThemeExtras> extras;
  ComponentLooks looks;

  bool isDark() const { return brightness == Brightness::Dark; }
};

}  // namespace hub::theme
