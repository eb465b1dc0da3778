#pragma once
// The checkout's assets folder, which CTest names in QH_SOURCE_ASSETS (the
// test's environment rather than its compile flags, so that the compiler
// cache serves the same objects to every clone).

#include <glib.h>

#include <stdexcept>
#include <string>

namespace testsupport {

inline std::string sourceAssetsFolder() {
  const char* dir = g_getenv("QH_SOURCE_ASSETS");
  if (!dir || !*dir) throw std::runtime_error("QH_SOURCE_ASSETS is not set: run the test through CTest");
  return dir;
}

}  // namespace testsupport
