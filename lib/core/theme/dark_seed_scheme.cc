/*
 * Holds the dark colour roles as a compile-time table and hands out one shared, read-only
 * reference to it. The values are opaque ARGB numbers, so a read does no colour arithmetic and
 * does not depend on start-up order. Several roles repeat one tone: primary, primaryFixedDim and
 * surfaceTint are 0xFFFFB68B, while background, surface and surfaceDim are 0xFF1A120D. A changed
 * tone has to be changed under each role that uses it.
 */
#include "core/theme/dark_seed_scheme.h"

namespace hub::theme {
namespace {

// platform::colour::tonalSpotDarkScheme(kBrandSeed.argb), written out.
constexpr platform::colour::ColourScheme kDarkSeedScheme = {
    .dark = true,
    .primary = 0xFFFFB68B,
    .onPrimary = 0xFF522300,
    .primaryContainer = 0xFF6F3811,
    .onPrimaryContainer = 0xFFFFDBC8,
    .inversePrimary = 0xFF8C4F26,
    .primaryFixed = 0xFFFFDBC8,
    .primaryFixedDim = 0xFFFFB68B,
    .onPrimaryFixed = 0xFF321200,
    .onPrimaryFixedVariant = 0xFF6F3811,
    .secondary = 0xFFE5BFAA,
    .onSecondary = 0xFF432B1C,
    .secondaryContainer = 0xFF5C4131,
    .onSecondaryContainer = 0xFFFFDBC8,
    .secondaryFixed = 0xFFFFDBC8,
    .secondaryFixedDim = 0xFFE5BFAA,
    .onSecondaryFixed = 0xFF2B1609,
    .onSecondaryFixedVariant = 0xFF5C4131,
    .tertiary = 0xFFCCC992,
    .onTertiary = 0xFF333209,
    .tertiaryContainer = 0xFF4A491E,
    .onTertiaryContainer = 0xFFE8E5AC,
    .tertiaryFixed = 0xFFE8E5AC,
    .tertiaryFixedDim = 0xFFCCC992,
    .onTertiaryFixed = 0xFF1D1D00,
    .onTertiaryFixedVariant = 0xFF4A491E,
    .error = 0xFFFFB4AB,
    .onError = 0xFF690005,
    .errorContainer = 0xFF93000A,
    .onErrorContainer = 0xFFFFDAD6,
    .background = 0xFF1A120D,
    .onBackground = 0xFFF0DFD7,
    .surface = 0xFF1A120D,
    .onSurface = 0xFFF0DFD7,
    .surfaceVariant = 0xFF52443C,
    .onSurfaceVariant = 0xFFD7C2B8,
    .surfaceDim = 0xFF1A120D,
    .surfaceBright = 0xFF413732,
    .surfaceContainerLowest = 0xFF140D08,
    .surfaceContainerLow = 0xFF221A15,
    .surfaceContainer = 0xFF261E19,
    .surfaceContainerHigh = 0xFF312823,
    .surfaceContainerHighest = 0xFF3D332D,
    .surfaceTint = 0xFFFFB68B,
    .outline = 0xFF9F8D84,
    .outlineVariant = 0xFF52443C,
    .inverseSurface = 0xFFF0DFD7,
    .onInverseSurface = 0xFF382E29,
    .shadow = 0xFF000000,
    .scrim = 0xFF000000,
};

}  // namespace

// The table has static storage, so the reference stays valid for the whole run; a caller that
// wants different roles has to copy it first.
const platform::colour::ColourScheme& darkSeedScheme() { return kDarkSeedScheme; }

}  // namespace hub::theme
