#pragma once
// The Material Icons font: ligature names to code points.

#include <cstdint>
#include <string_view>

namespace engine::gtk {

inline constexpr const char* kIconFontFamily = "Material Icons";

// 0 for a name the font does not have.
std::uint32_t iconCodepoint(std::string_view name);

}  // namespace engine::gtk
