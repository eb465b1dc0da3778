/*
 * Makes a GTK region focusable, outlined and pressable from the keyboard and through ATK. The
 * state is one Activation record kept as object data on the region widget and freed with it.
 * connectKeyboardActivation stores the press callback and connects the key, draw and focus
 * handlers. setKeyboardActivatable then switches the widget's can-focus flag, which those handlers
 * and the accessible action read as the sign that the element takes taps.
 */
#include "engine/gtk/keyboard_activation.h"

#include <gtk/gtk-a11y.h>

#include <functional>

#include "engine/gtk/handle.h"
#include "engine/gtk/layout_widget.h"
#include "engine/ui/element.h"
#include "engine/ui/theme_data.h"

namespace engine::gtk {
namespace {

struct Activation {
  BorderRadius ringRadius;
  std::string label;            // given by the props; empty: what the region shows
  std::function<void()> press;  // taps the element while its handle lives
};

constexpr const char* kActivationKey = "qh-keyboard-activation";

// Creates the record on first use, so a label or radius may be set before the region is connected.
Activation& activationOf(GtkWidget* region) {
  auto* a = static_cast<Activation*>(g_object_get_data(G_OBJECT(region), kActivationKey));
  if (!a) {
    a = new Activation;
    g_object_set_data_full(
        G_OBJECT(region), kActivationKey, a, +[](gpointer p) { delete static_cast<Activation*>(p); });
  }
  return *a;
}

// Looks without creating: a query about an unconnected region gets null and leaves no record
// behind.
const Activation* findActivation(GtkWidget* region) {
  return static_cast<const Activation*>(g_object_get_data(G_OBJECT(region), kActivationKey));
}

// A region takes a press while it is a Tab stop (its element takes taps).
bool pressable(GtkWidget* region) {
  const Activation* a = findActivation(region);
  // An assistive technology's call bypasses GTK's event delivery, which withholds input from
  // insensitive widgets, so sensitivity is tested here.
  return a && a->press && gtk_widget_get_can_focus(region) && gtk_widget_is_sensitive(region);
}

// ---- the press region and its accessible ---------------------------------------

struct PressRegion {
  // GObject needs the parent struct first, here and in the three structs below: its casts reuse
  // the same pointer.
  GtkEventBox parent_instance;
};
struct PressRegionClass {
  GtkEventBoxClass parent_class;
};
struct PressRegionAccessible {
  GtkContainerAccessible parent_instance;
};
struct PressRegionAccessibleClass {
  GtkContainerAccessibleClass parent_class;
};

gint pressActionCount(AtkAction* action) {
  // An accessible can outlive its widget; the widget is then null and no action is offered.
  GtkWidget* w = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  return w && pressable(w) ? 1 : 0;
}

// As a button does, the press runs from the main loop, not inside the
// assistive technology's call.
gboolean doPress(AtkAction* action, gint i) {
  GtkWidget* w = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  if (i != 0 || !w || !pressable(w)) return FALSE;
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer data) -> gboolean {
        GtkWidget* region = GTK_WIDGET(data);
        // Tested again, since the region may have stopped taking taps between the call and this
        // idle run.
        if (pressable(region)) findActivation(region)->press();
        return G_SOURCE_REMOVE;
      },
      g_object_ref(w), g_object_unref);
  // Means the press was queued, not that the tap has happened.
  return TRUE;
}

const gchar* pressActionName(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }
const gchar* pressActionLocalizedName(AtkAction*, gint i) { return i == 0 ? "Click" : nullptr; }
const gchar* pressActionDescription(AtkAction*, gint i) { return i == 0 ? "Presses the item" : nullptr; }
const gchar* pressActionKeybinding(AtkAction*, gint) { return nullptr; }

void qh_press_region_accessible_action_init(AtkActionIface* iface) {
  iface->do_action = doPress;
  iface->get_n_actions = pressActionCount;
  iface->get_name = pressActionName;
  iface->get_localized_name = pressActionLocalizedName;
  iface->get_description = pressActionDescription;
  iface->get_keybinding = pressActionKeybinding;
}

// The macro builds the names of the class_init and init functions from this prefix, so the
// definitions below must match it.
G_DEFINE_TYPE_WITH_CODE(PressRegionAccessible, qh_press_region_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, qh_press_region_accessible_action_init))

void qh_press_region_accessible_class_init(PressRegionAccessibleClass*) {}
void qh_press_region_accessible_init(PressRegionAccessible*) {}

G_DEFINE_TYPE(PressRegion, qh_press_region, GTK_TYPE_EVENT_BOX)

void qh_press_region_class_init(PressRegionClass* klass) {
  gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), qh_press_region_accessible_get_type());
}
void qh_press_region_init(PressRegion*) {}

// The accessible name follows the texts shown, which change without the
// region's own props changing; every change of them redraws the region.
void nameAfterContent(GtkWidget* region, Handle& h) {
  const Activation& a = activationOf(region);
  const std::string name = a.label.empty() ? shownLabel(*h.el) : a.label;
  AtkObject* accessible = gtk_widget_get_accessible(region);
  const char* current = accessible ? atk_object_get_name(accessible) : nullptr;
  // This runs on each draw, so an unchanged name is not set again. An empty one leaves the last
  // name standing.
  if (accessible && !name.empty() && (!current || name != current)) atk_object_set_name(accessible, name.c_str());
}

gboolean keyPressed(GtkWidget* region, GdkEventKey* ev, Handle* h) {
  if (!gtk_widget_get_can_focus(region) || !gtk_widget_is_focus(region)) return FALSE;
  // Leaves Ctrl, Alt and Super combinations to shortcuts; Shift is not tested, so Shift+Enter
  // taps.
  if (ev->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK)) return FALSE;
  switch (ev->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: h->el->tap(); return TRUE;
    default: return FALSE;
  }
}

gboolean drawRing(GtkWidget* region, cairo_t* cr, Handle* h) {
  // Comes before the focus test so that unfocused regions are named too.
  nameAfterContent(region, *h);
  if (!gtk_widget_get_can_focus(region) || !gtk_widget_has_visible_focus(region)) return FALSE;
  const double w = gtk_widget_get_allocated_width(region), hgt = gtk_widget_get_allocated_height(region);
  if (w < 4 || hgt < 4) return FALSE;
  cairo_save(cr);
  // The 2 px stroke is centred on a path inset by 1 px, so it stays inside the allocation: at
  // width 100 the path runs from 1 to 99 and the stroke covers 0 to 100.
  rounded_rect_path(cr, 1, 1, w - 2, hgt - 2, activationOf(region).ringRadius, BoxShape::Rectangle);
  cairoColor(cr, h->el->theme().color("primary", 0xFF6750A4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
  return FALSE;
}

// A focusable container is one stop of the Tab order and GTK would never
// enter it: the region comes first going forward (last going back), then
// the controls inside it take their turns.
gboolean moveFocus(GtkWidget* region, GtkDirectionType direction, Handle*) {
  if (!gtk_widget_get_can_focus(region)) return FALSE;
  const bool forward = direction == GTK_DIR_TAB_FORWARD || direction == GTK_DIR_DOWN || direction == GTK_DIR_RIGHT;
  const bool self = gtk_widget_is_focus(region);
  const bool inside = gtk_container_get_focus_child(GTK_CONTAINER(region)) != nullptr;
  // With buttons A and B inside region R, Tab visits R, A, B and leaves; Shift+Tab visits B, A, R
  // and leaves.
  if (forward && !self && !inside) {
    gtk_widget_grab_focus(region);
    return TRUE;
  }
  gboolean moved = FALSE;
  if (forward || !self) {
    // While the flag is off, GTK's container handler walks the children instead of stopping at the
    // region. The class method is called directly because emitting "focus" would enter this
    // handler again. The flag must be restored, as the other handlers read it.
    gtk_widget_set_can_focus(region, FALSE);
    moved = GTK_WIDGET_GET_CLASS(region)->focus(region, direction);
    gtk_widget_set_can_focus(region, TRUE);
    if (!moved && !forward) {
      gtk_widget_grab_focus(region);
      moved = TRUE;
    }
  }
  // The toolkit's own handler, which runs after a FALSE, would take the
  // focus back into the region.
  if (!moved) g_signal_stop_emission_by_name(region, "focus");
  return moved;
}

// `top` exempts the root from the kind test, or a Gesture or ListTile region would stop at itself.
// A row with "Inbox", a button "Delete" and "3 new" gives "Inbox 3 new".
void collectTexts(const PrimitiveElement& e, std::string& out, bool top) {
  if (!top) {
    switch (e.primitiveKind()) {
      case PrimitiveKind::Text: {
        const std::string t = e.visibleText();
        if (!t.empty()) out += (out.empty() ? "" : " ") + t;
        return;
      }
      case PrimitiveKind::Gesture:
      case PrimitiveKind::ListTile:
      case PrimitiveKind::Button:
      case PrimitiveKind::TextField:
      case PrimitiveKind::Checkbox:
      case PrimitiveKind::Switch:
      case PrimitiveKind::Radio:
      case PrimitiveKind::Chip:
      case PrimitiveKind::Dropdown:
      case PrimitiveKind::MenuButton: return;
      default: break;
    }
  }
  for (const RenderChild& c : e.renderChildren()) collectTexts(*c.element, out, false);
}

}  // namespace

GtkWidget* press_region_new() {
  GtkWidget* box = GTK_WIDGET(g_object_new(qh_press_region_get_type(), nullptr));
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
  return box;
}

void connectKeyboardActivation(Handle& handle, GtkWidget* region, BorderRadius ringRadius) {
  Activation& a = activationOf(region);
  a.ringRadius = ringRadius;
  // The callback is stored on the widget and holds a raw handle pointer, hence the whileAlive
  // wrapper.
  a.press = handle.whileAlive([h = &handle] { h->el->tap(); });
  handle.connect(region, "key-press-event", QH_CB(&keyPressed));
  handle.connect(region, "draw", QH_CB(&drawRing), true);
  handle.connect(region, "focus", QH_CB(&moveFocus));
}

void setKeyboardActivatable(Handle& handle, GtkWidget* region, bool activatable, const std::string& label) {
  activationOf(region).label = label;
  if (gtk_widget_get_can_focus(region) != activatable) {
    gtk_widget_set_can_focus(region, activatable);
    gtk_widget_queue_draw(region);
  }
  // Names the region at once, since one that is not on screen gets no draw.
  nameAfterContent(region, handle);
}

// Queues no redraw; a visible ring takes the new radius at its next draw.
void setFocusRingRadius(GtkWidget* region, BorderRadius radius) { activationOf(region).ringRadius = radius; }

std::string shownLabel(const PrimitiveElement& element) {
  std::string out;
  collectTexts(element, out, true);
  return out;
}

}  // namespace engine::gtk
