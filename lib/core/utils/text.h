#pragma once
// Text helpers shared by the app foundation.

#include <string>
#include <string_view>

namespace hub {

// Strips ASCII white space (blank, tab, line breaks) from both ends.
std::string trim(std::string_view text);

}  // namespace hub
