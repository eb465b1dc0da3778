// DraggableSheet: a sheet as tall as its extent (a fraction of the window's
// height) that the pointer drags between the props' min and max. Its
// scrollable content grows the sheet first: while the sheet is below max a
// scroll of the content becomes growth of the sheet, and at max the content
// scrolls; at the top of the content, scrolling further up shrinks it.

#include "engine/gtk/sheet_handle.h"

#include <algorithm>
#include <cmath>

#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/chrome.h"

namespace engine::gtk {
namespace {

constexpr double kSlop = 8;
// A wheel step up at the top of the content shrinks the sheet by this share.
constexpr double kShrinkStep = 0.1;

// The pointer's vertical position on the screen: the sheet moves while it is
// dragged, so positions within it do not serve.
double pointerRootY() {
  GdkEvent* ev = gtk_get_current_event();
  if (!ev) return 0;
  double x = 0, y = 0;
  gdk_event_get_root_coords(ev, &x, &y);
  gdk_event_free(ev);
  return y;
}

class SheetHandle final : public Handle {
 public:
  SheetHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    gtk_widget_add_events(box, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    inner_ = layout_widget_new();
    gtk_widget_show(inner_);
    gtk_container_add(GTK_CONTAINER(box), inner_);
    setWidget(box);
    addClass(box, "qh-draggable-sheet");
    // The sheet is dragged by its content too, whatever takes clicks there.
    addGrip(box);
    // The height follows the window the sheet is shown in.
    connect(box, "hierarchy-changed", QH_CB(+[](GtkWidget* w, GtkWidget*, SheetHandle* h) {
              GtkWidget* top = gtk_widget_get_toplevel(w);
              if (GTK_IS_WINDOW(top) && top != h->window_) {
                h->window_ = top;
                h->connect(top, "size-allocate", QH_CB(+[](GtkWidget* t, GdkRectangle*, SheetHandle* s) {
                             if (t == s->window_) s->update();
                           }));
              }
              h->update();
            }));
  }

  void addGrip(GtkWidget* grip) {
    if (std::find(grips_.begin(), grips_.end(), grip) != grips_.end()) return;
    grips_.push_back(grip);
    GtkGesture* drag = gtk_gesture_drag_new(grip);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(drag), GTK_PHASE_CAPTURE);
    keep(G_OBJECT(drag));
    connect(drag, "drag-begin", QH_CB(+[](GtkGestureDrag*, double, double, SheetHandle* h) {
              h->startY_ = pointerRootY();
              h->startExtent_ = h->el->sheetExtent();
              h->dragging_ = false;
            }));
    connect(drag, "drag-update",
            QH_CB(+[](GtkGestureDrag* g, double dx, double dy, SheetHandle* h) { h->moved(GTK_GESTURE(g), dx, dy); }));
    connect(drag, "drag-end", QH_CB(+[](GtkGestureDrag*, double, double, SheetHandle* h) { h->released(); }));
  }

  void update() override {
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.height = std::round(std::max(120.0, available() * el->sheetExtent()));
    if (layout_widget_spec(inner_).height != s.height) layout_widget_set_spec(inner_, s);
  }
  void stateChanged(StateChange) override { update(); }

  void setChildren(const std::vector<RenderChild>& children) override {
    GtkWidget* child = slotWidget(children, Slot::Child);
    layout_widget_set_children(inner_, child ? std::vector<GtkWidget*>{child} : std::vector<GtkWidget*>{});
    watch(child ? findScroller(child) : nullptr);
  }

 private:
  const DraggableSheetProps& props() const { return el->props<DraggableSheetProps>(); }

  // Extents are fractions of the window's height, the room a modal sheet has.
  double available() const {
    GtkWidget* top = gtk_widget_get_toplevel(widget());
    int h = GTK_IS_WINDOW(top) ? gtk_widget_get_allocated_height(top) : 0;
    return h > 1 ? h : 720;
  }

  void moved(GtkGesture* g, double dx, double dy) {
    if (!dragging_) {
      if (std::abs(dy) < kSlop || std::abs(dy) < std::abs(dx)) return;
      dragging_ = true;
      gtk_gesture_set_state(g, GTK_EVENT_SEQUENCE_CLAIMED);
    }
    el->sheetExtentChanged(startExtent_ - (pointerRootY() - startY_) / available());
  }

  void released() {
    if (!dragging_) return;
    dragging_ = false;
    if (!props().snap) return;
    // Snapping settles on the nearer end.
    double f = el->sheetExtent();
    el->sheetExtentChanged(f - props().min < props().max - f ? props().min : props().max);
  }

  void watch(GtkWidget* scroller) {
    GtkAdjustment* a = scroller ? gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller)) : nullptr;
    if (a == watched_) return;
    watched_ = a;
    if (!a) return;
    connect(a, "value-changed", QH_CB(+[](GtkAdjustment* adj, SheetHandle* h) { h->contentScrolled(adj); }));
    // Seen before the scroller's own handling: up at the content's top.
    connect(scroller, "scroll-event", QH_CB(+[](GtkWidget* sw, GdkEventScroll* ev, SheetHandle* h) -> gboolean {
              GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(sw));
              if (adj != h->watched_ || gtk_adjustment_get_value(adj) > 0) return FALSE;
              double step = 0;
              if (ev->direction == GDK_SCROLL_UP) {
                step = kShrinkStep;
              } else if (ev->direction == GDK_SCROLL_SMOOTH && ev->delta_y < 0) {
                step = -ev->delta_y * kShrinkStep;
              }
              if (step == 0 || h->el->sheetExtent() <= h->props().min) return FALSE;
              h->el->sheetExtentChanged(h->el->sheetExtent() - step);
              return TRUE;
            }));
  }

  void contentScrolled(GtkAdjustment* a) {
    if (a != watched_ || resetting_) return;
    double v = gtk_adjustment_get_value(a);
    double room = props().max - el->sheetExtent();
    if (v <= 0 || room <= 1e-6) return;
    // Below max the content stays put and the sheet grows by what it scrolled.
    double grow = std::min(room, v / available());
    el->sheetExtentChanged(el->sheetExtent() + grow);
    resetting_ = true;
    gtk_adjustment_set_value(a, std::max(0.0, v - grow * available()));
    resetting_ = false;
  }

  GtkWidget* inner_;
  GtkAdjustment* watched_ = nullptr;
  GtkWidget* window_ = nullptr;
  std::vector<GtkWidget*> grips_;
  double startY_ = 0;
  double startExtent_ = 0;
  bool dragging_ = false;
  bool resetting_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeSheetHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<SheetHandle>(e, c);
}

void addSheetGrip(Handle& sheet, GtkWidget* grip) {
  if (auto* h = dynamic_cast<SheetHandle*>(&sheet)) h->addGrip(grip);
}

}  // namespace engine::gtk
