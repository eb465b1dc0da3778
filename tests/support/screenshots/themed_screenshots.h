#pragma once
// Screenshots of a feature's pages or widgets in a real window, light and
// dark, under the app's providers: each saved as "<name>_light.png" or
// "<name>_dark.png" in the test's scratch folder and checked at the common
// window sizes for text or controls a user cannot reach. A GUI test program
// compiles this file with tests/gtk/gtk_fixture.cc.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "platform/routing/route.h"
#include "tests/gtk/gtk_fixture.h"
#include "tests/support/app_harness/app_harness.h"

namespace gtk_tests {

// Runs the window's loop (real time, about two seconds at most) until it
// shows the label `text`; fails the test otherwise.
void waitForLabel(Window& w, const std::string& text);

// Scrolls every scrolling body of the window to its end (twice, as a page
// whose lower rows are built on the way may grow once more) and settles.
void scrollToEnd(Window& w);

struct Shot {
  std::string name;
  bool dark = false;
  // A label the window shows once the content is ready to be taken.
  std::string ready;
  // Run once ready, before the screenshot (opens a dialog, types a value).
  std::function<void(Window&)> act = {};
};

// Takes the window as it is now as "<name>.png" and checks it at the common
// sizes; for a test that drives one window through several screens.
void shootWindow(Window& w, const std::string& name);

// Mounts `content` in a 1280 × 900 window and takes the shot; unmounts it
// afterwards.
void shootThemed(testsupport::AppHarness& app, engine::Node content, const Shot& shot);
// The same for the page at `location` of a router over `routes`.
void shootRoute(testsupport::AppHarness& app, std::vector<platform::RouteNode> routes, const std::string& location,
                const Shot& shot);

}  // namespace gtk_tests
