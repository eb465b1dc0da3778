#pragma once
// The console GUI tests' two steps: a screenshot of a console location
// (light or dark, checked at the common sizes) and a press of a button by
// its accessible name, waiting for what it opens.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"
#include "tests/support/screenshots/themed_screenshots.h"

namespace hub::admin::testing {

inline void shootConsole(testsupport::AppHarness& app, const std::string& location, bool dark, const std::string& name,
                         const std::string& ready, const std::function<void(gtk_tests::Window&)>& act = {}) {
  gtk_tests::shootRoute(app, testsupport::AppHarness::routeTable(), location,
                        {.name = name, .dark = dark, .ready = ready, .act = act});
}

inline void pressAndWait(gtk_tests::Window& w, const std::string& name, const std::string& then) {
  GtkWidget* button = gtk_tests::findPushButton(w.window(), name);
  ASSERT_TRUE(button) << name;
  ASSERT_TRUE(gtk_tests::pressAccessibly(button)) << name;
  gtk_tests::waitForLabel(w, then);
}

}  // namespace hub::admin::testing
