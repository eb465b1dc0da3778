#pragma once
// The fifteen named text styles every screen reaches through the theme.

#include "engine/ui/text_style.h"

namespace hub::theme {

struct TextTheme {
  engine::TextStyle displayLarge, displayMedium, displaySmall;
  engine::TextStyle headlineLarge, headlineMedium, headlineSmall;
  engine::TextStyle titleLarge, titleMedium, titleSmall;
  engine::TextStyle bodyLarge, bodyMedium, bodySmall;
  engine::TextStyle labelLarge, labelMedium, labelSmall;
  friend bool operator==(const TextTheme&, const TextTheme&) = default;
};

}  // namespace hub::theme
