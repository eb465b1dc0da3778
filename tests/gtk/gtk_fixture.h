#pragma once
// A real window with a GtkHost in it, drawn on the test display.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/gtk/gtk_host.h"
#include "engine/gtk/gtk_renderer.h"
#include "engine/ui/component_tree.h"

namespace gtk_tests {

void recordToolkitWarning(const std::string& line);
// Warnings recorded since the last call (and clears them).
std::vector<std::string> takeToolkitWarnings();

class Window {
 public:
  explicit Window(int width = 1280, int height = 720);
  ~Window();

  void mount(engine::Node app);
  // Runs the main loop until pending frames ran and the window was drawn.
  void settle();
  // Writes what the window shows as PNG; false when nothing could be read.
  bool screenshot(const std::string& path);
  // Distinct colours among a grid of sampled pixels of the last screenshot.
  int distinctColours() const { return distinct_; }

  // Resizes the window to width × height and waits until it is laid out
  // at that size; false when it would not take it (content too large).
  bool resize(int width, int height);
  // At 1280 × 720 and at 800 × 600: saves "<name>_<w>x<h>.png" and lists
  // every text or button of the page that cannot be seen (unseenContent),
  // every push button without a press action, and a size the window would
  // not take; the window gets its size back afterwards.
  std::vector<std::string> problemsAtCommonSizes(const std::string& name);
  void expectEverythingReachable(const std::string& name) {
    for (const std::string& problem : problemsAtCommonSizes(name)) ADD_FAILURE() << problem;
  }

  engine::GtkHost& host() { return host_; }
  GtkWidget* window() const { return window_; }

 private:
  GtkWidget* window_;
  engine::GtkHost host_;
  int distinct_ = 0;
};

// Texts (labels, icons) and buttons the window shows that a user can
// neither see nor scroll to: an empty allocation, or a box that lies outside
// the window, a clipping box or the visible part of a scroller that cannot
// scroll it in. Each entry names the widget, its text and where it was cut.
std::vector<std::string> unseenContent(GtkWidget* window);
// Shown widgets that announce themselves as push buttons yet offer
// assistive technology no action to press them with.
std::vector<std::string> unpressableButtons(GtkWidget* window);

// The mapped push button below `root` whose accessible name is `name` or
// begins with it and a space (a card is named after all the texts it shows).
GtkWidget* findPushButton(GtkWidget* root, const std::string& name);
// Presses `widget` as a screen reader does, through its accessible's "click"
// action; false when it offers none or refuses it.
bool pressAccessibly(GtkWidget* widget);

// The first widget below `root` (inclusive) that satisfies `pred`.
GtkWidget* findWidget(GtkWidget* root, const std::function<bool(GtkWidget*)>& pred);
std::vector<GtkWidget*> findWidgets(GtkWidget* root, const std::function<bool(GtkWidget*)>& pred);
GtkWidget* findLabel(GtkWidget* root, const std::string& text);
std::string scratchPath(const std::string& name);

// The first state of type S in the window's tree.
template <typename S>
S& stateIn(Window& w) {
  S* found = nullptr;
  std::function<void(engine::Element&)> walk = [&](engine::Element& e) {
    if (!found) found = dynamic_cast<S*>(e.state());
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  if (!found) throw std::runtime_error("state not found");
  return *found;
}

}  // namespace gtk_tests
