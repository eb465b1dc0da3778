/*
 * Turns positions in widgets into GDK events, hands them to GTK and drains the main loop, so that
 * the handlers' effects can be checked once a call returns. A press chooses the target window and
 * stores it with the button and position; motions and the release reuse all three, so a press has
 * to come first. Points go from widget to toplevel coordinates, then through the root origin to
 * those of the event's window. The remaining helpers search the element and widget trees and read
 * back drawn pixels.
 */
#include "tests/gtk/pointer_input.h"

#include <cmath>
#include <functional>

#include "engine/async/main_loop.h"

namespace gtk_tests {
namespace {

// Event times are 32-bit milliseconds, while the monotonic clock counts microseconds.
guint32 eventTime() { return guint32(g_get_monotonic_time() / 1000); }

// Lists a window before its children. The peeked list still belongs to GDK and must not be freed.
void windowsBelow(GdkWindow* w, std::vector<GdkWindow*>& out) {
  out.push_back(w);
  for (GList* l = gdk_window_peek_children(w); l; l = l->next) windowsBelow(GDK_WINDOW(l->data), out);
}

void originOf(GdkWindow* w, int* x, int* y) { gdk_window_get_origin(w, x, y); }

// The window a press at (x, y) of the toplevel lands in: the first window of
// `widget` or an ancestor that is shown and holds the point.
GdkWindow* windowFor(GtkWidget* top, GtkWidget* widget, double x, double y) {
  std::vector<GdkWindow*> all;
  windowsBelow(gtk_widget_get_window(top), all);
  int tx = 0, ty = 0;
  originOf(gtk_widget_get_window(top), &tx, &ty);
  // Climbing from the widget lets its own windows win over an ancestor's. A widget that owns no
  // window, such as a label, falls through to the nearest ancestor whose window holds the point.
  for (GtkWidget* w = widget; w; w = gtk_widget_get_parent(w)) {
    for (GdkWindow* win : all) {
      gpointer owner = nullptr;
      gdk_window_get_user_data(win, &owner);
      if (owner != w || !gdk_window_is_viewable(win)) continue;
      int ox = 0, oy = 0;
      originOf(win, &ox, &oy);
      // With the toplevel at root (100, 50) and this window at (130, 90), the toplevel point (40,
      // 60) becomes (10, 20) here.
      double lx = x + tx - ox, ly = y + ty - oy;
      if (lx >= 0 && ly >= 0 && lx < gdk_window_get_width(win) && ly < gdk_window_get_height(win)) return win;
    }
  }
  return gtk_widget_get_window(top);
}

GdkDevice* pointerDevice() { return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())); }

}  // namespace

void Pointer::press(GtkWidget* widget, guint button) {
  press(widget, gtk_widget_get_allocated_width(widget) / 2.0, gtk_widget_get_allocated_height(widget) / 2.0, button);
}

void Pointer::press(GtkWidget* widget, double x, double y, guint button) {
  int tx = 0, ty = 0;
  gtk_widget_translate_coordinates(widget, top_, int(x), int(y), &tx, &ty);
  button_ = button;
  grab_ = windowFor(top_, widget, tx, ty);
  send(GDK_BUTTON_PRESS, tx, ty);
}

void Pointer::moveBy(double dx, double dy, int steps) {
  // The start is saved because send() overwrites x_ and y_. Each step is measured from it, so dx =
  // 10 in 4 steps gives offsets 2.5, 5, 7.5 and exactly 10.
  double x0 = x_, y0 = y_;
  for (int i = 1; i <= steps; ++i) send(GDK_MOTION_NOTIFY, x0 + dx * i / steps, y0 + dy * i / steps);
}

void Pointer::moveTo(GtkWidget* widget, int steps) {
  int tx = 0, ty = 0;
  gtk_widget_translate_coordinates(widget, top_, gtk_widget_get_allocated_width(widget) / 2,
                                   gtk_widget_get_allocated_height(widget) / 2, &tx, &ty);
  moveBy(tx - x_, ty - y_, steps);
}

void Pointer::release() { send(GDK_BUTTON_RELEASE, x_, y_); }

// A press, motion or release at (x, y) of the toplevel, in the grab window.
void Pointer::send(GdkEventType type, double x, double y) {
  x_ = x;
  y_ = y;
  int ox = 0, oy = 0, rx = 0, ry = 0;
  originOf(grab_, &ox, &oy);
  originOf(gtk_widget_get_window(top_), &rx, &ry);
  // The mask tells which button was already down, so motions and the release carry it but the
  // press does not.
  GdkModifierType held = button_ == 1 ? GDK_BUTTON1_MASK : button_ == 3 ? GDK_BUTTON3_MASK : GDK_BUTTON2_MASK;
  GdkEvent* ev = gdk_event_new(type);
  if (type == GDK_MOTION_NOTIFY) {
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
    ev->motion.window = GDK_WINDOW(g_object_ref(grab_));
    ev->motion.time = eventTime();
    ev->motion.x = x + rx - ox;
    ev->motion.y = y + ry - oy;
    ev->motion.x_root = x + rx;
    ev->motion.y_root = y + ry;
    ev->motion.state = held;
  } else {
    ev->button.window = GDK_WINDOW(g_object_ref(grab_));
    ev->button.time = eventTime();
    ev->button.x = x + rx - ox;
    ev->button.y = y + ry - oy;
    ev->button.x_root = x + rx;
    ev->button.y_root = y + ry;
    ev->button.button = button_;
    if (type == GDK_BUTTON_RELEASE) ev->button.state = held;
  }
  gdk_event_set_device(ev, pointerDevice());
  gdk_event_set_source_device(ev, pointerDevice());
  gtk_main_do_event(ev);
  gdk_event_free(ev);
  engine::drainMainLoop();
}

void pressKey(GtkWidget* toplevel, guint keyval, GdkModifierType state) {
  GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default()));
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* ev = gdk_event_new(type);
    ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
    ev->key.time = eventTime();
    ev->key.keyval = keyval;
    ev->key.state = state;
    // The first key that yields `keyval` supplies the hardware code; if the keymap has none, the
    // code stays 0. The returned array is ours to free.
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &n) &&
        n > 0) {
      ev->key.hardware_keycode = guint16(keys[0].keycode);
    }
    g_free(keys);
    gdk_event_set_device(ev, keyboard);
    gtk_main_do_event(ev);
    gdk_event_free(ev);
  }
  engine::drainMainLoop();
}

void giveKeyboardFocus(GtkWidget* toplevel) {
  GdkEvent* ev = gdk_event_new(GDK_FOCUS_CHANGE);
  ev->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
  ev->focus_change.in = TRUE;
  gdk_event_set_device(ev, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(ev);
  gdk_event_free(ev);
  engine::drainMainLoop();
}

// Finds its window afresh and needs no Pointer, so it works without an earlier press.
void wheel(GtkWidget* toplevel, GtkWidget* widget, GdkScrollDirection direction) {
  double cx = gtk_widget_get_allocated_width(widget) / 2.0, cy = gtk_widget_get_allocated_height(widget) / 2.0;
  int tx = 0, ty = 0;
  gtk_widget_translate_coordinates(widget, toplevel, int(cx), int(cy), &tx, &ty);
  GdkWindow* win = windowFor(toplevel, widget, tx, ty);
  int ox = 0, oy = 0, rx = 0, ry = 0;
  originOf(win, &ox, &oy);
  originOf(gtk_widget_get_window(toplevel), &rx, &ry);
  GdkEvent* ev = gdk_event_new(GDK_SCROLL);
  ev->scroll.window = GDK_WINDOW(g_object_ref(win));
  ev->scroll.time = eventTime();
  ev->scroll.x = tx + rx - ox;
  ev->scroll.y = ty + ry - oy;
  ev->scroll.x_root = tx + rx;
  ev->scroll.y_root = ty + ry;
  ev->scroll.direction = direction;
  gdk_event_set_device(ev, pointerDevice());
  gdk_event_set_source_device(ev, pointerDevice());
  gtk_main_do_event(ev);
  gdk_event_free(ev);
  engine::drainMainLoop();
}

std::vector<engine::PrimitiveElement*> primitivesOf(Window& w, engine::PrimitiveKind kind) {
  std::vector<engine::PrimitiveElement*> out;
  std::function<void(engine::Element&)> walk = [&](engine::Element& e) {
    if (auto* p = dynamic_cast<engine::PrimitiveElement*>(&e); p && p->primitiveKind() == kind) out.push_back(p);
    e.forEachChild(walk);
  };
  walk(*w.host().tree().rootElement());
  return out;
}

// The search for an ancestor starts at the label's parent, so the label itself is returned only
// for GTK_TYPE_LABEL. Null when no label shows the text.
GtkWidget* labelAncestor(GtkWidget* root, const std::string& text, GType type) {
  GtkWidget* label = findLabel(root, text);
  if (!label || type == GTK_TYPE_LABEL) return label;
  return gtk_widget_get_ancestor(gtk_widget_get_parent(label), type);
}

// The three channel differences are added up: for 0xFF0000, a drawn (250, 10, 10) differs by 25
// and passes, while (245, 10, 10) reaches 30 and fails. A failed capture counts as not near.
bool pixelNear(Window& w, int x, int y, guint32 rgb) {
  w.settle();
  GdkPixbuf* pb = gdk_pixbuf_get_from_window(gtk_widget_get_window(w.window()), x, y, 1, 1);
  if (!pb) return false;
  const guchar* p = gdk_pixbuf_read_pixels(pb);
  int dr = std::abs(int(p[0]) - int((rgb >> 16) & 0xFF)), dg = std::abs(int(p[1]) - int((rgb >> 8) & 0xFF)),
      db = std::abs(int(p[2]) - int(rgb & 0xFF));
  g_object_unref(pb);
  return dr + dg + db < 30;
}

}  // namespace gtk_tests
