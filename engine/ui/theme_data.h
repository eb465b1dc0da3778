#pragma once
// ThemeData: a generic holder of colours by role name ("primary",
// "onSurface", "outline" ...), text styles by name ("titleLarge",
// "bodyMedium" ...) and metrics by name ("radius.card" ...). The application
// fills it; primitives read their defaults from it. Theme hands it down.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/color.h"
#include "engine/ui/component.h"
#include "engine/ui/text_style.h"

namespace engine {

struct ThemeData {
  bool dark = false;
  std::unordered_map<std::string, Color> colors;
  std::unordered_map<std::string, TextStyle> textStyles;
  std::unordered_map<std::string, double> metrics;

  Color color(std::string_view role, Color fallback = colors::black) const;
  bool hasColor(std::string_view role) const;
  TextStyle text(std::string_view name) const;  // empty style when absent
  double metric(std::string_view name, double fallback = 0) const;
};

class Theme final : public InheritedComponent {
 public:
  Theme(std::shared_ptr<const ThemeData> data, Node child)
      : InheritedComponent(std::move(child)), data(std::move(data)) {}
  std::shared_ptr<const ThemeData> data;

  bool updateShouldNotify(const InheritedComponent& old) const override;
  // The nearest theme (registers a dependency); an empty light theme when none.
  static const ThemeData& of(BuildContext& context);
};

}  // namespace engine
