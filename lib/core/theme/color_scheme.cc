/*
 * Converts a seeded platform scheme into engine colours by expanding the shared role list into one
 * assignment per role.
 */
#include "core/theme/color_scheme.h"

#include "platform/colour/colour_scheme.h"

namespace hub::theme {

ColorScheme ColorScheme::from(const platform::colour::ColourScheme& seeded) {
  ColorScheme s;
  s.brightness = seeded.dark ? Brightness::Dark : Brightness::Light;
#define QH_COPY_ROLE(name) s.name = engine::Color(seeded.name);
  QH_COLOR_ROLES(QH_COPY_ROLE)
#undef QH_COPY_ROLE
  return s;
}

}  // namespace hub::theme
