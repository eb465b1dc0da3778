#pragma once
// The colours a linear progress bar's props ask for, over the theme's look
// (a health bar is green, amber or red whatever the theme's primary is).

#include <gtk/gtk.h>

#include <optional>

#include "engine/ui/color.h"

namespace engine::gtk {

// Absent colours leave the theme's look.
void showProgressBarColors(GtkWidget* bar, std::optional<Color> fill, std::optional<Color> track);

}  // namespace engine::gtk
