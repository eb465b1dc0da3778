#pragma once

#include "core/theme/theme_description.h"

namespace hub::theme {

// The theme shown part-way through a theme change: colour roles, page
// colours, text colours and the extras blend; sizes, looks and the
// brightness switch at the midpoint.
ThemeDescription lerpTheme(const ThemeDescription& a, const ThemeDescription& b, double t);

}  // namespace hub::theme
