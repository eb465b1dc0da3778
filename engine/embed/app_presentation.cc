#include "engine/embed/app_presentation.h"

#include <glib.h>

#include <clocale>

namespace engine {
namespace {

AppPresentation& presented() {
  static AppPresentation value;
  return value;
}

std::string& locale() {
  static std::string value;
  return value;
}

// The locale's own UTF-8 form when the system has it built, else C.UTF-8,
// which formats numbers and dates as en_US does (a "." decimal point, no
// grouping): never the desktop's own conventions.
void useLocale(const std::string& name) {
  if (!std::setlocale(LC_ALL, (name + ".UTF-8").c_str()) && !std::setlocale(LC_ALL, "C.UTF-8")) {
    std::setlocale(LC_ALL, "C");
  }
  // Message catalogues (GTK's own dialogs) look at LANGUAGE first.
  g_setenv("LANGUAGE", name.c_str(), TRUE);
  locale() = name;
}

}  // namespace

void presentApplication(const AppPresentation& presentation) {
  static bool named = false;
  AppPresentation applied = presentation;
  if (named) {
    applied.title = presented().title;  // GLib takes the name once
  } else if (!presentation.title.empty()) {
    g_set_application_name(presentation.title.c_str());
    named = true;
  }
  if (!presentation.supportedLocales.empty()) useLocale(presentation.supportedLocales.front());
  presented() = std::move(applied);
}

const AppPresentation& applicationPresentation() { return presented(); }

const std::string& activeLocale() { return locale(); }

}  // namespace engine
