#include "engine/gtk/icon_font.h"

#include <algorithm>
#include <iterator>

namespace engine::gtk {
namespace {

struct IconEntry {
  const char* name;
  std::uint32_t codepoint;
};

constexpr IconEntry kIcons[] = {
#include "material_icon_codepoints.inc"
};

}  // namespace

std::uint32_t iconCodepoint(std::string_view name) {
  auto it = std::lower_bound(std::begin(kIcons), std::end(kIcons), name,
                             [](const IconEntry& e, std::string_view n) { return std::string_view(e.name) < n; });
  if (it == std::end(kIcons) || it->name != name) return 0;
  return it->codepoint;
}

}  // namespace engine::gtk
