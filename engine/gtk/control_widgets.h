#pragma once
// Small pieces the control handles share: widgets a handle keeps, label,
// icon and button texts set only when they change, and the arc of the
// indeterminate indicators (a progress ring, a busy button).

#include <gtk/gtk.h>

#include <cmath>
#include <string>

#include "engine/async/clock.h"
#include "engine/gtk/handle.h"

namespace engine::gtk {

// A widget the handle makes and reuses: it holds its own reference, so the
// widget outlives being taken out of its container (and a window destroyed
// under a pending frame).
inline GtkWidget* owned(Handle* h, GtkWidget* w) {
  h->hold(w);
  gtk_widget_show(w);
  return w;
}

// A label told its text throws its layout away and is measured again, even
// for the same text: tell it only what changed.
inline void setLabelText(GtkWidget* label, const std::string& text) {
  if (text != gtk_label_get_text(GTK_LABEL(label))) gtk_label_set_text(GTK_LABEL(label), text.c_str());
}

// The same for an icon glyph (in the label's own colour).
inline void setIcon(GtkWidget* label, const std::string& name, double size) {
  int w = 0, h = 0;
  gtk_widget_get_size_request(label, &w, &h);
  if (w == static_cast<int>(size) && iconText(name) == gtk_label_get_text(GTK_LABEL(label))) return;
  setIconLabel(label, name, size, std::nullopt);
}

// GtkButton makes a new label child whenever its label is set, even to the
// same text: set it only when it changes.
inline void setButtonLabel(GtkWidget* button, const std::string& label) {
  const char* shown = gtk_button_get_label(GTK_BUTTON(button));
  if (shown && label == shown) return;
  gtk_button_set_label(GTK_BUTTON(button), label.c_str());
}

// Blocks a widget's own signal handlers while the handle sets its state.
struct Quiet {
  explicit Quiet(bool& flag) : flag_(flag) { flag_ = true; }
  ~Quiet() { flag_ = false; }
  bool& flag_;
};

// Indeterminate indicators (progress arcs, a busy button's spinner) step on
// an ambient timer of the engine clock: they stop with their widgets and
// tests step them with a FakeClock.
inline constexpr Millis kIndicatorTick{50};
inline constexpr double kIndicatorStep = 0.08;  // turns per tick

// The moving arc of an indeterminate indicator at `phase` (in turns).
struct ArcSweep {
  double start, sweep;
};

inline ArcSweep indeterminateArc(double phase) {
  return {-G_PI / 2 + phase * 2 * G_PI, G_PI * (0.6 + 0.4 * std::sin(phase * 3))};
}

}  // namespace engine::gtk
