/*
 * A GTK container that holds one child and an optional background, and lays the child out shifted
 * by an offset. The setters store widgets through put and the offset in dx and dy, then queue a
 * resize or an allocation. On allocation the offset becomes the child's position, and drawing
 * clips both widgets to the box with the background painted first. The requested size comes from
 * the child alone, so neither sliding nor the background changes the room the box asks for.
 * Whether the background shows depends on both the offset and the background widget, so it is
 * worked out again after either is set.
 */
#include "engine/gtk/slide_box.h"

#include <cmath>

namespace engine::gtk {
namespace {

struct SlideBox {
  GtkContainer parent_instance;
  GtkWidget* child;
  GtkWidget* background;
  double dx;
  double dy;
};
struct SlideBoxClass {
  GtkContainerClass parent_class;
};

G_DEFINE_TYPE(SlideBox, qh_slide_box, GTK_TYPE_CONTAINER)
#define QH_SLIDE_BOX(o) (G_TYPE_CHECK_INSTANCE_CAST((o), qh_slide_box_get_type(), SlideBox))

bool sliding(SlideBox* b) { return std::abs(b->dx) >= 0.5 || std::abs(b->dy) >= 0.5; }

// Child visibility is separate from the widget's own visible flag, so a background hidden at rest
// keeps the state its owner gave it. An offset of 0.4 counts as rest, since it would round to no
// shift, while 0.5 counts as sliding and rounds to one pixel.
void show_background(SlideBox* b) {
  if (b->background) gtk_widget_set_child_visible(b->background, sliding(b));
}

GtkSizeRequestMode slide_request_mode(GtkWidget* w) {
  SlideBox* b = QH_SLIDE_BOX(w);
  return b->child ? gtk_widget_get_request_mode(b->child) : GTK_SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

// Both results are zeroed first because a missing or hidden child leaves them untouched, and the
// box then asks for no room.
void slide_preferred_width(GtkWidget* w, int* min, int* nat) {
  SlideBox* b = QH_SLIDE_BOX(w);
  *min = *nat = 0;
  if (b->child && gtk_widget_get_visible(b->child)) gtk_widget_get_preferred_width(b->child, min, nat);
}
void slide_preferred_height(GtkWidget* w, int* min, int* nat) {
  SlideBox* b = QH_SLIDE_BOX(w);
  *min = *nat = 0;
  if (b->child && gtk_widget_get_visible(b->child)) gtk_widget_get_preferred_height(b->child, min, nat);
}
void slide_preferred_height_for_width(GtkWidget* w, int width, int* min, int* nat) {
  SlideBox* b = QH_SLIDE_BOX(w);
  *min = *nat = 0;
  if (b->child && gtk_widget_get_visible(b->child))
    gtk_widget_get_preferred_height_for_width(b->child, width, min, nat);
}
void slide_preferred_width_for_height(GtkWidget* w, int height, int* min, int* nat) {
  SlideBox* b = QH_SLIDE_BOX(w);
  *min = *nat = 0;
  if (b->child && gtk_widget_get_visible(b->child))
    gtk_widget_get_preferred_width_for_height(b->child, height, min, nat);
}

void slide_size_allocate(GtkWidget* w, GtkAllocation* a) {
  gtk_widget_set_allocation(w, a);
  SlideBox* b = QH_SLIDE_BOX(w);
  if (b->background && gtk_widget_get_visible(b->background)) {
    int m = 0, n = 0;
    gtk_widget_get_preferred_height_for_width(b->background, a->width, &m, &n);  // GTK wants a measure first
    GtkAllocation full = *a;
    gtk_widget_size_allocate(b->background, &full);
  }
  if (b->child && gtk_widget_get_visible(b->child)) {
    int m = 0, n = 0;
    gtk_widget_get_preferred_height_for_width(b->child, a->width, &m, &n);
    // The box has no window of its own, so allocations are in the parent window's coordinates and
    // the offset is added to the box's origin. With a->x at 10 and dx at -30.6 the child lands at
    // x -21, its width unchanged.
    GtkAllocation moved = {a->x + int(std::lround(b->dx)), a->y + int(std::lround(b->dy)), a->width, a->height};
    gtk_widget_size_allocate(b->child, &moved);
  }
  gtk_widget_set_clip(w, a);  // what slides out is not drawn
}

gboolean slide_draw(GtkWidget* w, cairo_t* cr) {
  SlideBox* b = QH_SLIDE_BOX(w);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w));
  cairo_clip(cr);
  if (b->background && sliding(b)) gtk_container_propagate_draw(GTK_CONTAINER(w), b->background, cr);
  if (b->child) gtk_container_propagate_draw(GTK_CONTAINER(w), b->child, cr);
  cairo_restore(cr);
  return FALSE;
}

void slide_remove(GtkContainer* c, GtkWidget* child) {
  SlideBox* b = QH_SLIDE_BOX(c);
  if (child != b->child && child != b->background) return;
  // Read before unparenting, which may drop the last reference and free the child; after that the
  // pointer is only compared.
  bool visible = gtk_widget_get_visible(child);
  gtk_widget_unparent(child);
  if (child == b->child) b->child = nullptr;
  if (child == b->background) b->background = nullptr;
  if (visible) gtk_widget_queue_resize(GTK_WIDGET(c));
}

void slide_add(GtkContainer* c, GtkWidget* child) { slide_box_set_child(GTK_WIDGET(c), child); }

void slide_forall(GtkContainer* c, gboolean, GtkCallback cb, gpointer data) {
  SlideBox* b = QH_SLIDE_BOX(c);
  // Both pointers are copied before the first callback, because a callback that destroys or
  // removes a widget clears the fields through slide_remove.
  GtkWidget* bg = b->background;
  GtkWidget* child = b->child;
  if (bg) cb(bg, data);
  if (child) cb(child, data);
}

void qh_slide_box_class_init(SlideBoxClass* klass) {
  auto* wc = GTK_WIDGET_CLASS(klass);
  wc->get_request_mode = slide_request_mode;
  wc->get_preferred_width = slide_preferred_width;
  wc->get_preferred_height = slide_preferred_height;
  wc->get_preferred_height_for_width = slide_preferred_height_for_width;
  wc->get_preferred_width_for_height = slide_preferred_width_for_height;
  wc->size_allocate = slide_size_allocate;
  wc->draw = slide_draw;
  auto* cc = GTK_CONTAINER_CLASS(klass);
  cc->add = slide_add;
  cc->remove = slide_remove;
  cc->forall = slide_forall;
  gtk_widget_class_set_css_name(wc, "qh-slide-box");
}

void qh_slide_box_init(SlideBox* self) {
  self->child = nullptr;
  self->background = nullptr;
  self->dx = self->dy = 0;
  gtk_widget_set_has_window(GTK_WIDGET(self), FALSE);
}

// The slot is a reference to the box's own field, so removing the old widget also clears it by way
// of slide_remove. The new widget leaves its previous parent first, since GTK refuses to parent a
// widget that already has one.
void put(GtkWidget* box, GtkWidget*& slot, GtkWidget* w) {
  if (slot == w) return;
  if (slot) gtk_container_remove(GTK_CONTAINER(box), slot);
  if (w) {
    if (GtkWidget* p = gtk_widget_get_parent(w)) gtk_container_remove(GTK_CONTAINER(p), w);
    slot = w;
    gtk_widget_set_parent(w, box);
  }
  gtk_widget_queue_resize(box);
}

}  // namespace

GtkWidget* slide_box_new() { return GTK_WIDGET(g_object_new(qh_slide_box_get_type(), nullptr)); }

void slide_box_set_child(GtkWidget* box, GtkWidget* child) { put(box, QH_SLIDE_BOX(box)->child, child); }

void slide_box_set_background(GtkWidget* box, GtkWidget* background) {
  SlideBox* b = QH_SLIDE_BOX(box);
  put(box, b->background, background);
  // A newly parented widget starts out child-visible, so a background set while the child is at
  // rest has to be hidden here.
  show_background(b);
}

void slide_box_set_offset(GtkWidget* box, double dx, double dy) {
  SlideBox* b = QH_SLIDE_BOX(box);
  if (b->dx == dx && b->dy == dy) return;
  b->dx = dx;
  b->dy = dy;
  show_background(b);
  // The requested size does not depend on the offset, so a new allocation is enough and the
  // parents need not measure again.
  gtk_widget_queue_allocate(box);
}

}  // namespace engine::gtk
