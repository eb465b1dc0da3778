/*
 * Lays one child out in a window as large as the content and scrolls by moving that window inside
 * the widget's own. The scroller hands over adjustments and policies as properties, which
 * ScrollableState keeps. Allocation works out the content's extent on both axes, stores it as each
 * adjustment's upper bound and sizes the window and child from there; a later change of value only
 * moves the window. That window exists from realize to unrealize, so code that can run outside
 * that span checks first.
 */
#include "engine/gtk/scroll_port_widget.h"

#include <algorithm>

#include "engine/gtk/layout_widget.h"
#include "engine/gtk/scrollable_state.h"

namespace engine::gtk {
namespace {

struct Port {
  GtkBin parent_instance;
  GdkWindow* bin;  // the child's window, moved by the adjustments inside the port's own
  ScrollableState* scroll;
};
struct PortClass {
  GtkBinClass parent_class;
};

// The interface needs no init function, since the port serves it through the four properties
// overridden in class init.
G_DEFINE_TYPE_WITH_CODE(Port, qh_scroll_port, GTK_TYPE_BIN, G_IMPLEMENT_INTERFACE(GTK_TYPE_SCROLLABLE, nullptr))
#define QH_SCROLL_PORT(o) (G_TYPE_CHECK_INSTANCE_CAST((o), qh_scroll_port_get_type(), Port))

GtkWidget* shown_child(GtkWidget* w) {
  GtkWidget* c = gtk_bin_get_child(GTK_BIN(w));
  // A hidden child counts as none: the port then asks for no room and its content is just as large
  // as the view.
  return c && gtk_widget_get_visible(c) ? c : nullptr;
}

GtkAdjustment* adjustment(Port* self, int axis) { return self->scroll->adjustment(axis); }
// The content's window starts the adjustment's value before the port's
// origin and is as long as its upper bound.
int content_at(Port* self, int axis) { return -int(gtk_adjustment_get_value(adjustment(self, axis))); }
int content_extent(Port* self, int axis) { return int(gtk_adjustment_get_upper(adjustment(self, axis))); }

// The content's window sits where the adjustments' values put it.
void move_content(Port* self) {
  // Values can change before there is a window; port_realize reads them afresh when it makes one.
  if (!self->bin) return;
  const int x = content_at(self, 0), y = content_at(self, 1);
  int oldX = 0, oldY = 0;
  gdk_window_get_position(self->bin, &oldX, &oldY);
  // Positions are whole pixels: a value of 120.7 gives -120, and a step to 120.9 moves nothing.
  if (x != oldX || y != oldY) gdk_window_move(self->bin, x, y);
}

// ScrollableState connects this to both adjustments, with the port as data.
void value_changed(GtkAdjustment*, GtkWidget* w) { move_content(QH_SCROLL_PORT(w)); }

void port_set_property(GObject* o, guint id, const GValue* v, GParamSpec* ps) {
  if (!QH_SCROLL_PORT(o)->scroll->setProperty(id, v)) G_OBJECT_WARN_INVALID_PROPERTY_ID(o, id, ps);
}

void port_get_property(GObject* o, guint id, GValue* v, GParamSpec* ps) {
  if (!QH_SCROLL_PORT(o)->scroll->getProperty(id, v)) G_OBJECT_WARN_INVALID_PROPERTY_ID(o, id, ps);
}

// The port asks for what its content asks for, as a viewport without a frame.
void port_preferred_width(GtkWidget* w, int* min, int* nat) {
  *min = *nat = 0;
  if (GtkWidget* c = shown_child(w)) gtk_widget_get_preferred_width(c, min, nat);
}
void port_preferred_height(GtkWidget* w, int* min, int* nat) {
  *min = *nat = 0;
  if (GtkWidget* c = shown_child(w)) gtk_widget_get_preferred_height(c, min, nat);
}
void port_preferred_width_for_height(GtkWidget* w, int height, int* min, int* nat) {
  *min = *nat = 0;
  if (GtkWidget* c = shown_child(w)) gtk_widget_get_preferred_width_for_height(c, height, min, nat);
}
void port_preferred_height_for_width(GtkWidget* w, int width, int* min, int* nat) {
  *min = *nat = 0;
  if (GtkWidget* c = shown_child(w)) gtk_widget_get_preferred_height_for_width(c, width, min, nat);
}

// The content's extent along one axis and the adjustment set to it, as a
// viewport sets them: the content gets its size (minimum or natural, by the
// policy) for the other axis's extent, and never less than the view.
void configure_axis(Port* self, int axis, int view, int otherView) {
  // For example, in a 400 by 600 view with minimum policies, a child at least 500 high is measured
  // for a height of 600. If it then needs a width of 1000, the horizontal upper bound is 1000,
  // with a page of 400, a step of 40 and a page step of 360.
  GtkWidget* c = shown_child(GTK_WIDGET(self));
  int upper = view;
  if (c) {
    const int other = 1 - axis;
    int min = 0, nat = 0;
    if (other == 0) {
      gtk_widget_get_preferred_width(c, &min, &nat);
    } else {
      gtk_widget_get_preferred_height(c, &min, &nat);
    }
    const int across = std::max(otherView, self->scroll->policy(other) == GTK_SCROLL_MINIMUM ? min : nat);
    if (axis == 0) {
      gtk_widget_get_preferred_width_for_height(c, across, &min, &nat);
    } else {
      gtk_widget_get_preferred_height_for_width(c, across, &min, &nat);
    }
    upper = std::max(view, self->scroll->policy(axis) == GTK_SCROLL_MINIMUM ? min : nat);
  }
  GtkAdjustment* a = adjustment(self, axis);
  // Configuring also clamps the old value to the upper bound less the page: if 700 was reached and
  // the bound is now 1000 with a page of 400, it becomes 600. The window must therefore be placed
  // after this.
  gtk_adjustment_configure(a, gtk_adjustment_get_value(a), 0, upper, view * 0.1, view * 0.9, view);
}

void port_size_allocate(GtkWidget* w, GtkAllocation* a) {
  Port* self = QH_SCROLL_PORT(w);
  gtk_widget_set_allocation(w, a);
  // Property notifications wait until both axes are set and the child is allocated, so their
  // listeners do not see one axis new and the other old.
  g_object_freeze_notify(G_OBJECT(adjustment(self, 0)));
  g_object_freeze_notify(G_OBJECT(adjustment(self, 1)));
  configure_axis(self, 0, a->width, a->height);
  configure_axis(self, 1, a->height, a->width);
  GtkAllocation content{0, 0, content_extent(self, 0), content_extent(self, 1)};
  if (gtk_widget_get_realized(w)) {
    gdk_window_move_resize(gtk_widget_get_window(w), a->x, a->y, a->width, a->height);
    // The content's window is placed relative to the port's own window, so the allocation's x and
    // y are left out here.
    gdk_window_move_resize(self->bin, content_at(self, 0), content_at(self, 1), content.width, content.height);
  }
  // The child starts at 0,0 of the content's window whatever the scroll position, which is why
  // scrolling needs no new allocation.
  if (GtkWidget* c = shown_child(w)) gtk_widget_size_allocate(c, &content);
  g_object_thaw_notify(G_OBJECT(adjustment(self, 0)));
  g_object_thaw_notify(G_OBJECT(adjustment(self, 1)));
}

void port_realize(GtkWidget* w) {
  Port* self = QH_SCROLL_PORT(w);
  GtkAllocation a;
  gtk_widget_get_allocation(w, &a);
  // Scroll and touch events must reach the port's windows to bubble up to
  // the scroller, as they reach a viewport's.
  const int scrolling = GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_TOUCH_MASK;
  // The widget's own window has to exist first, as the content's window is created inside it.
  realize_child_window(w, a, scrolling);
  GdkWindowAttr attrs{};
  attrs.window_type = GDK_WINDOW_CHILD;
  attrs.x = content_at(self, 0);
  attrs.y = content_at(self, 1);
  // A new adjustment has an upper bound of 0, but a window needs at least one pixel each way.
  attrs.width = std::max(1, content_extent(self, 0));
  attrs.height = std::max(1, content_extent(self, 1));
  attrs.wclass = GDK_INPUT_OUTPUT;
  attrs.visual = gtk_widget_get_visual(w);
  attrs.event_mask = gtk_widget_get_events(w) | GDK_EXPOSURE_MASK | scrolling;
  self->bin = gdk_window_new(gtk_widget_get_window(w), &attrs, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  gtk_widget_register_window(w, self->bin);
  // This serves a child added before the port was realized; port_add does the same for one added
  // later. It must happen before the child makes its own windows.
  if (GtkWidget* c = gtk_bin_get_child(GTK_BIN(w))) gtk_widget_set_parent_window(c, self->bin);
  gdk_window_show(self->bin);
}

// The content's window goes first, as a viewport's does: the widget's own
// window, destroyed by the parent class, would take it along.
void port_unrealize(GtkWidget* w) {
  Port* self = QH_SCROLL_PORT(w);
  gtk_widget_unregister_window(w, self->bin);
  gdk_window_destroy(self->bin);
  // Cleared so that move_content and port_add see that there is no window until the next realize.
  self->bin = nullptr;
  GTK_WIDGET_CLASS(qh_scroll_port_parent_class)->unrealize(w);
}

gboolean port_draw(GtkWidget* w, cairo_t* cr) {
  Port* self = QH_SCROLL_PORT(w);
  GtkWidget* c = gtk_bin_get_child(GTK_BIN(w));
  // Drawing can be asked for one window at a time, so the child is painted only when the content's
  // window is the one being drawn.
  if (c && gtk_cairo_should_draw_window(cr, self->bin)) gtk_container_propagate_draw(GTK_CONTAINER(w), c, cr);
  return FALSE;
}

void port_add(GtkContainer* container, GtkWidget* child) {
  Port* self = QH_SCROLL_PORT(container);
  // The parent window is set before the parent class adds the child, because adding to a realized
  // port may realize the child at once.
  if (self->bin) gtk_widget_set_parent_window(child, self->bin);
  GTK_CONTAINER_CLASS(qh_scroll_port_parent_class)->add(container, child);
}

void port_dispose(GObject* o) {
  // Dispose can run more than once, which release() allows; the state object itself stays until
  // finalize, so property calls in between still find it.
  QH_SCROLL_PORT(o)->scroll->release();
  G_OBJECT_CLASS(qh_scroll_port_parent_class)->dispose(o);
}

void port_finalize(GObject* o) {
  delete QH_SCROLL_PORT(o)->scroll;
  G_OBJECT_CLASS(qh_scroll_port_parent_class)->finalize(o);
}

void qh_scroll_port_class_init(PortClass* klass) {
  GObjectClass* oc = G_OBJECT_CLASS(klass);
  oc->set_property = port_set_property;
  oc->get_property = port_get_property;
  oc->dispose = port_dispose;
  oc->finalize = port_finalize;
  // These ids are the ones that port_set_property and port_get_property pass on to
  // ScrollableState.
  ScrollableState::installProperties(oc);
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->get_preferred_width = port_preferred_width;
  wc->get_preferred_height = port_preferred_height;
  wc->get_preferred_width_for_height = port_preferred_width_for_height;
  wc->get_preferred_height_for_width = port_preferred_height_for_width;
  wc->size_allocate = port_size_allocate;
  wc->realize = port_realize;
  wc->unrealize = port_unrealize;
  wc->draw = port_draw;
  GTK_CONTAINER_CLASS(klass)->add = port_add;
  gtk_widget_class_set_css_name(wc, "qh-scroll-port");
}

void qh_scroll_port_init(Port* self) {
  gtk_widget_set_has_window(GTK_WIDGET(self), TRUE);
  // GObject only zeroes the struct and runs no C++ constructors, so the state is created here and
  // deleted in finalize. It has to exist before any property is set.
  self->scroll = new ScrollableState(GTK_WIDGET(self), G_CALLBACK(value_changed));
}

}  // namespace

GtkWidget* scroll_port_new() {
  GtkWidget* w = GTK_WIDGET(g_object_new(qh_scroll_port_get_type(), nullptr));
  gtk_widget_show(w);
  return w;
}

// The type check gives false for null as well.
bool is_scroll_port(GtkWidget* widget) { return G_TYPE_CHECK_INSTANCE_TYPE(widget, qh_scroll_port_get_type()); }

void scrolled_window_add_through_port(GtkWidget* scrolled, GtkWidget* content) {
  GtkWidget* port = scroll_port_new();
  gtk_container_add(GTK_CONTAINER(scrolled), port);
  gtk_container_add(GTK_CONTAINER(port), content);
}

}  // namespace engine::gtk
