#pragma once

#include <string>

namespace hub {

// Whether a file exists at the path (synchronous).
bool localImageExists(const std::string& path);

}  // namespace hub
