#pragma once
// The look of the GTK widgets, generated from the engine theme as GTK CSS.

#include <string>

#include "engine/ui/color.h"
#include "engine/ui/theme_data.h"

namespace engine::gtk {

// "rgba(r,g,b,a)" for CSS.
std::string cssColor(Color c);

// The style sheet for every widget the renderer makes (classes "qh-*").
std::string themeCss(const ThemeData& theme);

}  // namespace engine::gtk
