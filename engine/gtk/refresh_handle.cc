// Pull to refresh: overscroll at the top (plus F5 / Ctrl+R) starts it.

#include "engine/gtk/scrolling_handles.h"

#include <cmath>

#include "engine/gtk/event_box_stack.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/lazy_list_widget.h"
#include "engine/gtk/scrolling_widgets.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {
namespace {

// Keys, overshoot and the wheel all end in the element's refreshRequested(), and none of them
// touches the spinner. The spinner follows the element's refreshing() state, which show() reads
// when the children are set and when stateChanged() reports Refreshing.
class RefreshHandle final : public Handle {
 public:
  RefreshHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    auto [box, stack] = event_box_stack_new();
    stack_ = stack;
    LayoutSpec top;
    // Zero on the left and right stretches the slot across the stack, so the spinner can be
    // centred in it, 16 below the top.
    top.positioned = PositionedProps{.left = 0.0, .top = 16.0, .right = 0.0};
    indicatorSlot_ = layout_widget_new(top);
    spinner_ = gtk_spinner_new();
    gtk_widget_set_halign(spinner_, GTK_ALIGN_CENTER);
    gtk_widget_set_size_request(spinner_, 32, 32);
    LayoutSpec centre;
    centre.kind = LayoutKind::Box;
    centre.alignment = Alignment::topCenter();
    GtkWidget* c2 = layout_widget_new(centre);
    layout_widget_set_children(c2, {spinner_});
    layout_widget_set_children(indicatorSlot_, {c2});
    gtk_widget_show_all(indicatorSlot_);
    // The slot is out of the stack whenever no refresh is running, so its life can't depend on the
    // stack.
    hold(indicatorSlot_);
    setWidget(box);
    connect(box, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, RefreshHandle* h) -> gboolean {
              bool f5 = ev->keyval == GDK_KEY_F5;
              // Shift or Caps Lock turns the key value into the capital, so both are accepted.
              bool ctrlR = (ev->state & GDK_CONTROL_MASK) && (ev->keyval == GDK_KEY_r || ev->keyval == GDK_KEY_R);
              if (!f5 && !ctrlR) return FALSE;
              h->el->refreshRequested();
              return TRUE;
            }));
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    show();
    // Overscroll at the top of the scroller inside asks for a refresh.
    GtkWidget* scroller = child_ ? findScroller(child_) : nullptr;
    // setChildren() can run again with the same scroller inside; connecting twice would make one
    // pull ask for two refreshes.
    if (scroller && scroller != watched_) {
      watched_ = scroller;
      connect(scroller, "edge-overshot", QH_CB(+[](GtkScrolledWindow*, GtkPositionType pos, RefreshHandle* h) {
                if (pos == GTK_POS_TOP && !h->el->refreshing()) h->el->refreshRequested();
              }));
      // The scroller reports overshoot for kinetic (touchpad) scrolling only;
      // a wheel turned up while already at the top is the mouse's overscroll.
      connect(scroller, "scroll-event", QH_CB(+[](GtkWidget* sw, GdkEventScroll* ev, RefreshHandle* h) -> gboolean {
                // A scroller watched earlier may still have this handler, so its wheel events are
                // ignored once another has taken its place.
                if (sw != h->watched_) return FALSE;
                // Smooth devices send a delta in place of a direction, and a negative delta_y
                // means up.
                bool up = ev->direction == GDK_SCROLL_UP || (ev->direction == GDK_SCROLL_SMOOTH && ev->delta_y < 0);
                GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(sw));
                if (up && gtk_adjustment_get_value(a) <= 0 && !h->el->refreshing()) h->el->refreshRequested();
                // The event is only observed; FALSE lets the scroller handle it as usual.
                return FALSE;
              }));
    }
  }

  void stateChanged(StateChange what) override {
    if (what == StateChange::Refreshing) show();
  }

 private:
  // Sets the stack's children afresh each time: the child first, then the spinner's slot over it
  // while a refresh is running. The spinner is stopped when its slot is left out, so it doesn't
  // animate unseen.
  void show() {
    std::vector<GtkWidget*> kids;
    if (child_) kids.push_back(child_);
    bool busy = el->refreshing();
    if (busy) kids.push_back(indicatorSlot_);
    if (busy) {
      gtk_spinner_start(GTK_SPINNER(spinner_));
    } else {
      gtk_spinner_stop(GTK_SPINNER(spinner_));
    }
    layout_widget_set_children(stack_, kids);
  }

  GtkWidget* stack_;
  GtkWidget* indicatorSlot_;
  GtkWidget* spinner_;
  GtkWidget* child_ = nullptr;
  // The scroller connected last, kept to tell a new one from one already connected.
  GtkWidget* watched_ = nullptr;
};

}  // namespace

std::unique_ptr<Handle> makeRefreshHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<RefreshHandle>(e, c);
}

}  // namespace engine::gtk
