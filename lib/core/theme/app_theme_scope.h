#pragma once
// Hands the current theme down the component tree.

#include <memory>

#include "core/theme/theme_description.h"
#include "engine/ui/component.h"
#include "engine/ui/theme_data.h"

namespace hub::theme {

class AppThemeScope final : public engine::InheritedComponent {
 public:
  AppThemeScope(std::shared_ptr<const ThemeDescription> theme, engine::Node child)
      : InheritedComponent(std::move(child)), theme_(std::move(theme)) {}
  const ThemeDescription& theme() const { return *theme_; }
  bool updateShouldNotify(const InheritedComponent& old) const override {
    return static_cast<const AppThemeScope&>(old).theme_ != theme_;
  }

 private:
  std::shared_ptr<const ThemeDescription> theme_;
};

// The theme as the engine's primitives read it: every colour role by its
// name ("primary", "onSurface" ...), the page colours ("scaffold", "canvas",
// "divider", "card", "icon", "primaryIcon"), the fifteen text styles, and
// the component looks under the engine's theme keys ("button.filled.background",
// "input.radius", "appBar.title" ...; docs/engine-ui.md lists them).
std::shared_ptr<const engine::ThemeData> toEngineTheme(const ThemeDescription& theme);

// `child` under both the application's theme and the engine's view of it.
engine::Node themed(std::shared_ptr<const ThemeDescription> theme, engine::Node child);

// The nearest scope's theme (and a rebuild when it changes); without a scope,
// the dark theme, which is also the application's starting mode.
const ThemeDescription& themeOf(engine::BuildContext& context);

}  // namespace hub::theme
