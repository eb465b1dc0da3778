#pragma once
// How the application presents itself: its name, which the desktop shows in
// its application switcher and menus (the window keeps the title the runner
// gave it), and the locales it supports. The first supported locale is the
// one in use, whatever language the desktop runs in: the C library's
// formatting and GTK's own texts follow it.

#include <string>
#include <vector>

namespace engine {

struct AppPresentation {
  std::string title;
  std::vector<std::string> supportedLocales;  // "en_US"; empty keeps the desktop's
};

// Applies `presentation` to the process; call it before worker threads start
// (the locale is process-wide). The name can be given once per process: a
// different one later is ignored.
void presentApplication(const AppPresentation& presentation);

// What was applied last ("" and none before the first call).
const AppPresentation& applicationPresentation();
// The locale in use ("en_US"), or "" when the desktop's is kept.
const std::string& activeLocale();

}  // namespace engine
