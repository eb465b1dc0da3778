#pragma once
// The look of the GTK widgets, generated from the engine theme as GTK CSS.

#include <string>

#include "engine/ui/color.h"
#include "engine/ui/theme_data.h"

namespace engine::gtk {

// "rgba(r,g,b,a)" for CSS.
std::string cssColor(Color c);

// The style sheet for every widget the renderer makes (classes "qh-*"): the
// colour roles, text styles and the component-look keys of the theme
// ("button.filled.background", "input.radius" ...; docs/engine-ui.md, "Theme
// keys"). An absent key leaves the renderer's own look.
std::string themeCss(const ThemeData& theme);

}  // namespace engine::gtk
