#pragma once
// Mouse and keyboard input for GUI tests, sent as GDK events through GTK's
// own dispatch (gtk_main_do_event), so gestures, grabs and propagation run as
// they do for a user. The press goes to the GDK window the pointer is over
// (the innermost window of the pressed widget or its ancestors); motion and
// release go to that same window, as the X server's implicit grab would.

#include <gtk/gtk.h>

#include <string>

#include "engine/ui/element.h"
#include "tests/gtk/gtk_fixture.h"

namespace gtk_tests {

class Pointer {
 public:
  explicit Pointer(GtkWidget* toplevel) : top_(toplevel) {}
  // Presses at (x, y) of `widget` (its centre by default).
  void press(GtkWidget* widget, guint button = 1);
  void press(GtkWidget* widget, double x, double y, guint button = 1);
  // Moves by (dx, dy) in `steps` motion events.
  void moveBy(double dx, double dy, int steps = 4);
  // Moves to the centre of `widget`.
  void moveTo(GtkWidget* widget, int steps = 4);
  void release();
  // The pointer in toplevel coordinates.
  double x() const { return x_; }
  double y() const { return y_; }

 private:
  void send(GdkEventType type, double x, double y);
  GtkWidget* top_;
  GdkWindow* grab_ = nullptr;
  guint button_ = 0;
  double x_ = 0, y_ = 0;
};

// A key press (and release) as the focused window gets it.
void pressKey(GtkWidget* toplevel, guint keyval, GdkModifierType state = GdkModifierType(0));
// The window gets the keyboard focus, as a window manager gives it.
void giveKeyboardFocus(GtkWidget* toplevel);
// One wheel step over the centre of `widget`.
void wheel(GtkWidget* toplevel, GtkWidget* widget, GdkScrollDirection direction);

// The primitive elements of `kind`, in tree order.
std::vector<engine::PrimitiveElement*> primitivesOf(Window& w, engine::PrimitiveKind kind);
// The GtkLabel showing exactly `text`, or its nearest ancestor of `type`.
GtkWidget* labelAncestor(GtkWidget* root, const std::string& text, GType type);
// Whether the pixel at (x, y) of the toplevel, as drawn now, is close to `rgb` (0xRRGGBB).
bool pixelNear(Window& w, int x, int y, guint32 rgb);

}  // namespace gtk_tests
