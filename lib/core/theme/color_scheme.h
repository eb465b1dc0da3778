/*
 * Names the colour roles once in a macro list and expands that list into the members of a struct,
 * alongside the brightness they belong to. Code that copies or exports roles expands the same
 * list, so a new entry reaches it without further edits, provided the platform scheme has a member
 * of that name.
 */
#pragma once
// The colour roles of one theme, in engine colours.

#include "core/theme/brightness.h"
#include "engine/ui/color.h"

namespace platform::colour {
// A forward declaration is enough for the reference taken by from, and keeps the platform header
// out of this one's includers.
struct ColourScheme;
}

namespace hub::theme {

// Every role, once, so that the struct and its conversions cannot drift.
// clang-format off
#define QH_COLOR_ROLES(X) \
  X(primary) \
  X(onPrimary) \
  X(primaryContainer) \
  X(onPrimaryContainer) \
  X(inversePrimary) \
  X(primaryFixed) \
  X(primaryFixedDim) \
  X(onPrimaryFixed) \
  X(onPrimaryFixedVariant) \
  X(secondary) \
  X(onSecondary) \
  X(secondaryContainer) \
  X(onSecondaryContainer) \
  X(secondaryFixed) \
  X(secondaryFixedDim) \
  X(onSecondaryFixed) \
  X(onSecondaryFixedVariant) \
  X(tertiary) \
  X(onTertiary) \
  X(tertiaryContainer) \
  X(onTertiaryContainer) \
  X(tertiaryFixed) \
  X(tertiaryFixedDim) \
  X(onTertiaryFixed) \
  X(onTertiaryFixedVariant) \
  X(error) \
  X(onError) \
  X(errorContainer) \
  X(onErrorContainer) \
  X(background) \
  X(onBackground) \
  X(surface) \
  X(onSurface) \
  X(surfaceVariant) \
  X(onSurfaceVariant) \
  X(surfaceDim) \
  X(surfaceBright) \
  X(surfaceContainerLowest) \
  X(surfaceContainerLow) \
  X(surfaceContainer) \
  X(surfaceContainerHigh) \
  X(surfaceContainerHighest) \
  X(surfaceTint) \
  X(outline) \
  X(outlineVariant) \
  X(inverseSurface) \
  X(onInverseSurface) \
  X(shadow) \
  X(scrim)
// clang-format on

struct ColorScheme {
  Brightness brightness = Brightness::Light;
#define QH_DECLARE_ROLE(name) engine::Color name;
  QH_COLOR_ROLES(QH_DECLARE_ROLE)
#undef QH_DECLARE_ROLE

  bool isDark() const { return brightness == Brightness::Dark; }
  static ColorScheme from(const platform::colour::ColourScheme& seeded);
  // Covers brightness and every role, because the macro declares the roles as ordinary members.
  friend bool operator==(const ColorScheme&, const ColorScheme&) = default;
};

}  // namespace hub::theme
