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

std::uint32_t exactCodepoint(std::string_view name) {
  auto it = std::lower_bound(std::begin(kIcons), std::end(kIcons), name,
                             [](const IconEntry& e, std::string_view n) { return std::string_view(e.name) < n; });
  if (it == std::end(kIcons) || it->name != name) return 0;
  return it->codepoint;
}

}  // namespace

std::uint32_t iconCodepoint(std::string_view name) {
  if (std::uint32_t cp = exactCodepoint(name)) return cp;
  // The font holds one style of most icons: a style it lacks ("heart_broken_outlined")
  // shows the icon it has rather than nothing.
  for (std::string_view style : {"_outlined", "_rounded", "_sharp"}) {
    if (name.size() > style.size() && name.ends_with(style))
      return exactCodepoint(name.substr(0, name.size() - style.size()));
  }
  return 0;
}

}  // namespace engine::gtk
