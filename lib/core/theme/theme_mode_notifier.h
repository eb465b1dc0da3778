#pragma once
// The user's choice of light, dark or the system's brightness, kept in the
// preferences under "theme_mode".

#include <functional>

#include "core/theme/theme_mode.h"
#include "engine/async/task.h"
#include "platform/state/notifier_provider.h"

namespace platform::prefs {
class Preferences;
}

namespace hub::theme {

inline constexpr const char* kThemeModeKey = "theme_mode";

class ThemeModeNotifier : public platform::Notifier<ThemeMode> {
 public:
  using PreferencesSource = std::function<platform::prefs::Preferences&()>;
  // `prefs` is asked for the store when the load and each write run (the
  // shared store unless a test gives its own).
  explicit ThemeModeNotifier(PreferencesSource prefs = {});

  // Dark at once; the stored mode follows when the load has run.
  ThemeMode build() override;

  // Publishes `mode` first, then writes it; a failed write keeps the new mode
  // for this run and fails the task.
  engine::Task<void> setThemeMode(ThemeMode mode);
  // Dark → light; light or system → dark. Does not wait for the write.
  void toggleTheme();

 private:
  engine::Task<void> loadThemeMode();
  PreferencesSource prefs_;
  bool loadStarted_ = false;
};

struct ThemeModeWriteError : std::runtime_error {
  ThemeModeWriteError() : std::runtime_error("the theme mode could not be saved") {}
};

inline const auto themeModeProvider = platform::NotifierProvider<ThemeModeNotifier>(
                                          [] { return std::make_unique<ThemeModeNotifier>(); }, "themeModeProvider")
                                          .appWide();

}  // namespace hub::theme
