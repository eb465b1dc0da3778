#pragma once
// The console's status colours: done or verified, waiting, refused or
// destructive.

#include "engine/ui/ui.h"

namespace hub::admin {

inline constexpr engine::Color kConsoleGreen{0xFF2E7D32};
inline constexpr engine::Color kConsoleOrange{0xFFFF7A00};
inline constexpr engine::Color kConsoleRed{0xFFC62828};

}  // namespace hub::admin
