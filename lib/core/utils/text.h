#pragma once
// Text helpers shared by the app foundation.

#include <string>
#include <string_view>

namespace hub {

// Strips ASCII white space (blank, tab, line breaks) from both ends.
std::string trim(std::string_view text);

// Lower case of UTF-8 text (every script, not only ASCII letters).
std::string toLowerCase(std::string_view text);

}  // namespace hub
