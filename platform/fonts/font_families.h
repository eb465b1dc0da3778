#pragma once
// Which font families the system has, asked of fontconfig at run time.

#include <string>
#include <vector>

namespace platform::fonts {

// True when fontconfig knows a face whose family is exactly `family`
// (ignoring case, as fontconfig does).
bool familyInstalled(const std::string& family);

// The first of `families` that is installed, or `fallback` when none is.
std::string firstInstalledFamily(const std::vector<std::string>& families, const std::string& fallback);

}  // namespace platform::fonts
