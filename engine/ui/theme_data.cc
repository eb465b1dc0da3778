/*
 * Looks up theme values by name, with a fallback for missing names, and finds the theme that
 * applies to a component.
 */
#include "engine/ui/theme_data.h"

namespace engine {

Color ThemeData::color(std::string_view role, Color fallback) const {
  auto it = colors.find(std::string(role));
  return it == colors.end() ? fallback : it->second;
}

bool ThemeData::hasColor(std::string_view role) const { return colors.count(std::string(role)) > 0; }

TextStyle ThemeData::text(std::string_view name) const {
  auto it = textStyles.find(std::string(name));
  return it == textStyles.end() ? TextStyle{} : it->second;
}

double ThemeData::metric(std::string_view name, double fallback) const {
  auto it = metrics.find(std::string(name));
  return it == metrics.end() ? fallback : it->second;
}

bool Theme::updateShouldNotify(const InheritedComponent& old) const {
  const auto& o = static_cast<const Theme&>(old);
  // Compares pointers, not contents: an equal copy still counts as a change, while data altered in
  // place does not.
  return o.data != data;
}

const ThemeData& Theme::of(BuildContext& context) {
  // Static because of() returns a reference, which must outlive the call.
  static const ThemeData empty;
  const Theme* t = context.dependOn<Theme>();
  return t && t->data ? *t->data : empty;
}

}  // namespace engine
