/*
 * Keeps one process-wide dark preference, created on first use, and notifies listeners when a
 * report changes it.
 */
#include "engine/ui/system_color_scheme.h"

namespace engine {

SystemColorScheme& SystemColorScheme::instance() {
  static SystemColorScheme scheme;
  return scheme;
}

void SystemColorScheme::report(bool prefersDark) {
  if (prefersDark == prefersDark_) return;
  prefersDark_ = prefersDark;
  notifyListeners();
}

}  // namespace engine
