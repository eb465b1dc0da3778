#pragma once
// The accents the engagement screens share: the brand orange and the green
// of a finished challenge, a full group buy, a verified farmer.

#include "engine/ui/color.h"

namespace hub::engagement::colors {

inline constexpr engine::Color orange = 0xFFFF7A00;
inline constexpr engine::Color green = 0xFF2E7D32;
inline constexpr engine::Color amber = 0xFFFFA000;

}  // namespace hub::engagement::colors
