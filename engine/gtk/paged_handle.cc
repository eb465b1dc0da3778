// Page views and tab views: every page mounted in a stack layout, one shown.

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

// Pages and tab views: every child mounted, one shown (a child never shown
// has no widget yet: createsOnlyShown).
class PagedHandle final : public Handle {
 public:
  PagedHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    auto [box, stack] = event_box_stack_new();
    stack_ = stack;
    setWidget(box);
    if (e.primitiveKind() == PrimitiveKind::PageView) {
      gtk_widget_set_can_focus(box, TRUE);
      connect(box, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, PagedHandle* h) -> gboolean {
                int dir = ev->keyval == GDK_KEY_Right ? 1 : ev->keyval == GDK_KEY_Left ? -1 : 0;
                return dir != 0 && h->step(dir);
              }));
      GtkGesture* swipe = gtk_gesture_swipe_new(box);
      keep(G_OBJECT(swipe));
      connect(swipe, "swipe", QH_CB(+[](GtkGestureSwipe*, double vx, double, PagedHandle* h) {
                if (std::abs(vx) > 300) h->step(vx < 0 ? 1 : -1);
              }));
    }
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> ws;
    for (const auto& c : children) {
      if (GtkWidget* w = widgetOf(c.element)) ws.push_back(w);
    }
    count_ = static_cast<int>(children.size());
    layout_widget_set_children(stack_, ws);
    show();
  }
  void update() override { show(); }
  void stateChanged(StateChange) override { show(); }

 private:
  bool step(int dir) {
    int next = el->shownChild() + dir;
    if (next < 0 || next >= count_) return false;
    el->pageChanged(next);
    return true;
  }
  void show() {
    int shown = el->shownChild();
    const auto& children = el->renderChildren();
    const int count = static_cast<int>(children.size());
    // A page not made yet is made at the end of the frame its controller
    // asked for; until then the page shown before stays, rather than none.
    const int target = shown < 0 ? count - 1 : shown;
    if (target >= 0 && target < count && !widgetOf(children[target].element)) return;
    for (int i = 0; i < count; ++i) {
      if (GtkWidget* w = widgetOf(children[i].element))
        gtk_widget_set_child_visible(w, shown < 0 ? i + 1 == count : i == shown);
    }
    gtk_widget_queue_resize(stack_);
  }
  GtkWidget* stack_;
  int count_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makePagedHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<PagedHandle>(e, c);
}

}  // namespace engine::gtk
