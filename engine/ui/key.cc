/*
 * Prints and hashes a key according to which kind of value it holds.
 */
#include "engine/ui/key.h"

#include <cstdio>

namespace engine {

std::string Key::toString() const {
  switch (v_.index()) {
    // The quotes tell the string key '1' from the integer key 1.
    case 0: return "<no key>";
    case 1: return "'" + std::get<1>(v_) + "'";
    case 2: return std::to_string(std::get<2>(v_));
    default: {
      char buf[32];
      std::snprintf(buf, sizeof buf, "object %p", std::get<3>(v_));
      return buf;
    }
  }
}

std::size_t Key::hash() const {
  switch (v_.index()) {
    case 0: return 0;
    case 1: return std::hash<std::string>()(std::get<1>(v_));
    // Different added constants keep equal integer and pointer hashes apart.
    case 2: return std::hash<std::int64_t>()(std::get<2>(v_)) * 31 + 1;
    default: return std::hash<const void*>()(std::get<3>(v_)) * 31 + 2;
  }
}

}  // namespace engine
