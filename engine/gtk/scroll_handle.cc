// Scroll views: a GtkScrolledWindow round a layout.

#include "engine/gtk/scrolling_handles.h"

#include <cmath>

#include "engine/gtk/handle.h"
#include "engine/gtk/lazy_list_widget.h"
#include "engine/gtk/scroll_port_widget.h"
#include "engine/gtk/scrolling_widgets.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {
namespace {

class ScrollHandle final : public Handle {
 public:
  ScrollHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    inner_ = layout_widget_new();
    gtk_widget_show(inner_);
    bool shrink = e.primitiveKind() == PrimitiveKind::List && e.props<ListProps>().shrinkWrap;
    if (shrink) {
      setWidget(inner_);
      return;
    }
    GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(sw), FALSE);
    // A page scrolls down, and a scroller across inside it is allocated its
    // content's whole height: a GtkViewport's pixel cache would span all of
    // it and repaint every change top to bottom. One that scrolls down keeps
    // the viewport, whose cache is bounded by the window and turns each
    // scroll step into a copy.
    if (e.primitiveKind() == PrimitiveKind::Scroll && e.props<ScrollProps>().axes == ScrollAxes::Horizontal) {
      scrolled_window_add_through_port(sw, inner_);
    } else {
      gtk_container_add(GTK_CONTAINER(sw), inner_);
    }
    setWidget(sw);
    for (GtkAdjustment* a : {gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(sw)),
                             gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(sw))}) {
      connect(a, "value-changed", QH_CB(+[](GtkAdjustment* a, ScrollHandle* h) {
                if (a == h->mainAdjustment()) reportScroll(a, h);
              }));
    }
  }

  void update() override {
    LayoutSpec s;
    bool horizontal = false;
    EdgeInsets padding;
    if (el->primitiveKind() == PrimitiveKind::Scroll) {
      const auto& p = el->props<ScrollProps>();
      horizontal = p.axes == ScrollAxes::Horizontal;
      padding = p.padding;
      s.kind = LayoutKind::Pass;
      if (GTK_IS_SCROLLED_WINDOW(widget())) {
        GtkPolicyType h = p.axes == ScrollAxes::Vertical ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC;
        GtkPolicyType v = p.axes == ScrollAxes::Horizontal ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC;
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), h, v);
        // A scroll view is as large as its content where it is offered more
        // (centred, in a column, inside another scroller), as the engine's
        // box model has it; a list keeps taking the room it is given.
        gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(widget()), TRUE);
        gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(widget()), v != GTK_POLICY_NEVER);
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget()), p.showScrollbar);
      }
    } else {
      const auto& p = el->props<ListProps>();
      horizontal = p.axis == Axis::Horizontal;
      padding = p.padding;
      s.kind = horizontal ? LayoutKind::Row : LayoutKind::Column;
      s.crossAxis = CrossAxisAlignment::Stretch;
      if (GTK_IS_SCROLLED_WINDOW(widget())) {
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()),
                                       horizontal ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                       horizontal ? GTK_POLICY_NEVER : GTK_POLICY_AUTOMATIC);
      }
    }
    horizontal_ = horizontal;
    s.kind = s.kind == LayoutKind::Pass ? LayoutKind::Box : s.kind;
    if (s.kind == LayoutKind::Box) s.padding = padding;
    gtk_widget_set_margin_start(inner_, s.kind == LayoutKind::Box ? 0 : static_cast<int>(padding.left));
    gtk_widget_set_margin_end(inner_, s.kind == LayoutKind::Box ? 0 : static_cast<int>(padding.right));
    gtk_widget_set_margin_top(inner_, s.kind == LayoutKind::Box ? 0 : static_cast<int>(padding.top));
    gtk_widget_set_margin_bottom(inner_, s.kind == LayoutKind::Box ? 0 : static_cast<int>(padding.bottom));
    layout_widget_set_spec(inner_, s);
    if (el->primitiveKind() == PrimitiveKind::List) setAccessibleRole(widget(), ATK_ROLE_LIST);
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> ws;
    for (const auto& c : children) {
      if (GtkWidget* w = widgetOf(c.element)) ws.push_back(w);
    }
    layout_widget_set_children(inner_, ws);
    // A list that is not scrolled itself (shrink-wrapped) shows all of its items.
    if (el->primitiveKind() == PrimitiveKind::List) {
      const auto& p = el->props<ListProps>();
      if (p.itemBuilder && el->builtItems() < p.itemCount) el->requestItems(p.itemCount);
    }
  }

  void scrollTo(double offset) override {
    if (GtkAdjustment* a = mainAdjustment()) gtk_adjustment_set_value(a, offset);
  }

  GtkAdjustment* mainAdjustment() const {
    if (!GTK_IS_SCROLLED_WINDOW(widget())) return nullptr;
    auto* sw = GTK_SCROLLED_WINDOW(widget());
    return horizontal_ ? gtk_scrolled_window_get_hadjustment(sw) : gtk_scrolled_window_get_vadjustment(sw);
  }

 private:
  GtkWidget* inner_;
  bool horizontal_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeScrollHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ScrollHandle>(e, c);
}

}  // namespace engine::gtk
