/*
 * Keeps the current theme mode as notifier state and stores it in the preferences by name. build()
 * returns dark and starts one load, which publishes the stored mode later; setThemeMode publishes
 * first and writes second, and toggleTheme goes through it. themeModeFromName compares against
 * themeModeName, so a written name can be read back.
 */
#include "core/theme/theme_mode_notifier.h"

#include "engine/async/clock.h"
#include "platform/prefs/preferences.h"

namespace hub::theme {

std::string_view themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::system: return "system";
    case ThemeMode::light: return "light";
    case ThemeMode::dark: return "dark";
  }
  // Reached only by a value outside the three enumerators.
  return "dark";
}

std::optional<ThemeMode> themeModeFromName(std::string_view text) {
  for (ThemeMode m : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
    if (themeModeName(m) == text) return m;
  return std::nullopt;
}

ThemeModeNotifier::ThemeModeNotifier(PreferencesSource prefs)
    : prefs_(prefs ? std::move(prefs) : PreferencesSource([]() -> platform::prefs::Preferences& {
        return platform::prefs::Preferences::shared();
      })) {}

ThemeMode ThemeModeNotifier::build() {
  // The flag keeps a repeated build() from starting a second load.
  if (!loadStarted_) {
    loadStarted_ = true;
    engine::detach(loadThemeMode());
  }
  return ThemeMode::dark;
}

engine::Task<void> ThemeModeNotifier::loadThemeMode() {
  // The state cannot change while build() is still returning the first one:
  // the stored mode is applied from the next turn of the loop.
  co_await engine::Clock::current().delay(engine::Millis(0));
  std::optional<std::string> stored;
  try {
    stored = prefs_().getString(kThemeModeKey);
  } catch (const std::exception&) {
    co_return;  // unreadable preferences: stay dark
  }
  // There are two fallbacks: nothing stored reads as "dark", and a stored text that is no mode
  // name also ends as dark.
  setState(themeModeFromName(stored.value_or("dark")).value_or(ThemeMode::dark));
}

engine::Task<void> ThemeModeNotifier::setThemeMode(ThemeMode mode) {
  setState(mode);
  // A throw and a false return from the store count as the same failure.
  bool written = false;
  try {
    written = prefs_().setString(kThemeModeKey, std::string(themeModeName(mode)));
  } catch (const std::exception&) {
    written = false;
  }
  if (!written) throw ThemeModeWriteError();
  co_return;
}

void ThemeModeNotifier::toggleTheme() {
  engine::detach(setThemeMode(state() == ThemeMode::dark ? ThemeMode::light : ThemeMode::dark));
}

}  // namespace hub::theme
