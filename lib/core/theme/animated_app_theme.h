#pragma once
// Installs the theme that the mode selects and cross-fades to a new one over
// 200 ms of the engine clock when the mode (or the system's brightness under
// the "system" mode) changes.

#include <memory>

#include "core/theme/app_theme.h"
#include "core/theme/theme_mode.h"
#include "engine/ui/component.h"

namespace hub::theme {

inline constexpr int kThemeChangeMillis = 200;

// The theme a mode shows: system follows `systemPrefersDark`.
const std::shared_ptr<const ThemeDescription>& themeForMode(const AppTheme& themes, ThemeMode mode,
                                                            bool systemPrefersDark);

class AnimatedAppTheme final : public engine::StatefulComponent {
 public:
  AnimatedAppTheme(AppTheme themes, ThemeMode mode, bool systemPrefersDark, engine::Node child)
      : themes(std::move(themes)), mode(mode), systemPrefersDark(systemPrefersDark), child(std::move(child)) {}
  AppTheme themes;
  ThemeMode mode;
  bool systemPrefersDark;
  engine::Node child;

  std::unique_ptr<engine::StateBase> createState() const override;
};

}  // namespace hub::theme
