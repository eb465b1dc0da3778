#pragma once

#include <optional>
#include <string_view>

namespace hub::theme {

// Stored by name: "system", "light", "dark".
enum class ThemeMode { system, light, dark };

std::string_view themeModeName(ThemeMode mode);
// The first mode, in the order system, light, dark, whose name equals `text`
// exactly; nothing when none does ("Dark" included).
std::optional<ThemeMode> themeModeFromName(std::string_view text);

}  // namespace hub::theme
