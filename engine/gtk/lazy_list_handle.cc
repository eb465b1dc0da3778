// Lazily built lists and scrollable grids.

#include "engine/gtk/scrolling_handles.h"

#include <cmath>

#include "engine/gtk/handle.h"
#include "engine/gtk/lazy_list_widget.h"
#include "engine/gtk/scrolling_widgets.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {
namespace {

// A lazily built list (or scrollable grid) that scrolls itself: the items near
// the viewport are built, by index, wherever the user (or a controller) puts
// the viewport.
class LazyListHandle final : public Handle {
 public:
  LazyListHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(sw), FALSE);
    list_ = lazy_list_new();
    hold(list_);  // the window may destroy the scroller first
    gtk_widget_show(list_);
    gtk_container_add(GTK_CONTAINER(sw), list_);
    setWidget(sw);
    for (GtkAdjustment* a : {gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(sw)),
                             gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(sw))}) {
      connect(a, "value-changed", QH_CB(+[](GtkAdjustment* a, LazyListHandle* h) {
                if (a == h->mainAdjustment()) h->report(a);
              }));
      connect(a, "changed", QH_CB(+[](GtkAdjustment* a, LazyListHandle* h) {
                if (a == h->mainAdjustment()) h->report(a);
              }));
    }
  }
  ~LazyListHandle() override { lazy_list_configure(list_, {}); }

  void update() override {
    LazyListSetup s;
    if (el->primitiveKind() == PrimitiveKind::Grid) {
      GridProps g = el->props<GridProps>();
      s.itemCount = g.itemBuilder ? g.itemCount : 0;
      s.padding = g.padding;
      g.children.clear();
      g.itemBuilder = nullptr;
      s.grid = std::move(g);
    } else {
      const auto& p = el->props<ListProps>();
      s.horizontal = p.axis == Axis::Horizontal;
      s.itemCount = p.itemBuilder ? p.itemCount : 0;
      s.itemExtent = p.itemExtent;
      s.padding = p.padding;
      s.reverse = p.reverse;
    }
    horizontal_ = s.horizontal;
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), horizontal_ ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                   horizontal_ ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC);
    s.onRange = [e = el](int first, int end) { e->showItems(first, end); };
    lazy_list_configure(list_, std::move(s));
    setAccessibleRole(widget(), el->primitiveKind() == PrimitiveKind::Grid ? ATK_ROLE_TABLE : ATK_ROLE_LIST);
  }

  // One entry per built item, by index: an item that draws nothing (an
  // empty node, a component that builds nothing) holds its place.
  void setChildren(const std::vector<RenderChild>&) override {
    std::vector<GtkWidget*> ws;
    for (const auto& c : el->children()) {
      if (c.slot != Slot::Children) continue;
      PrimitiveElement* r = c.element->renderElement();
      ws.push_back(r ? widgetOf(r) : nullptr);
    }
    lazy_list_set_items(list_, el->firstBuiltItem(), ws);
  }

  void scrollTo(double offset) override { lazy_list_scroll_to(list_, offset); }
  void showItem(int index, double alignment) override { lazy_list_show_item(list_, index, alignment); }
  std::optional<double> itemOffset(int index, double alignment) override {
    return lazy_list_item_offset(list_, index, alignment);
  }

 private:
  // In the engine's terms: a reversed list's offset counts from its end.
  void report(GtkAdjustment* a) {
    el->scrolled(lazy_list_offset(list_), std::max(0.0, gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a)),
                 gtk_adjustment_get_page_size(a));
  }

  GtkAdjustment* mainAdjustment() const {
    auto* sw = GTK_SCROLLED_WINDOW(widget());
    return horizontal_ ? gtk_scrolled_window_get_hadjustment(sw) : gtk_scrolled_window_get_vadjustment(sw);
  }

  GtkWidget* list_;
  bool horizontal_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeLazyListHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<LazyListHandle>(e, c);
}

}  // namespace engine::gtk
