#pragma once
// Reading a whole local file the user picked.

#include <cstdint>
#include <string>
#include <vector>

namespace hub {

// The file's bytes; std::runtime_error with the file system's message otherwise.
std::vector<std::uint8_t> readFileBytes(const std::string& path);

}  // namespace hub
