// Scrolling and paging: GtkScrolledWindow around a layout, lazy lists that
// build only what is near the viewport, pull-to-refresh as overscroll at the
// top (plus F5 / Ctrl+R), pages in a GtkStack, collapsing headers.

#include <cmath>

#include "engine/gtk/handle.h"
#include "engine/gtk/lazy_list_widget.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {
namespace {

void reportScroll(GtkAdjustment* a, Handle* h) {
  h->el->scrolled(gtk_adjustment_get_value(a), std::max(0.0, gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a)),
                  gtk_adjustment_get_page_size(a));
}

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
    gtk_container_add(GTK_CONTAINER(sw), inner_);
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
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget()), p.showScrollbar);
      }
    } else {
      const auto& p = el->props<ListProps>();
      horizontal = p.axis == Axis::Horizontal;
      padding = p.padding;
      s.kind = horizontal ? LayoutKind::Row : LayoutKind::Column;
      s.crossAxis = CrossAxisAlignment::Stretch;
      if (GTK_IS_SCROLLED_WINDOW(widget())) {
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(widget()), horizontal ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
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

// A lazily built list (or scrollable grid) that scrolls itself: the items near
// the viewport are built, by index, wherever the user (or a controller) puts
// the viewport.
class LazyListHandle final : public Handle {
 public:
  LazyListHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* sw = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(sw), FALSE);
    list_ = lazy_list_new();
    keep(G_OBJECT(g_object_ref_sink(list_)));  // the window may destroy the scroller first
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

class RefreshHandle final : public Handle {
 public:
  RefreshHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    s.stackExpand = true;
    stack_ = layout_widget_new(s);
    gtk_widget_show(stack_);
    gtk_container_add(GTK_CONTAINER(box), stack_);
    LayoutSpec top;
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
    g_object_ref_sink(indicatorSlot_);
    keep(G_OBJECT(indicatorSlot_));
    setWidget(box);
    connect(box, "key-press-event", QH_CB(+[](GtkWidget*, GdkEventKey* ev, RefreshHandle* h) -> gboolean {
              bool f5 = ev->keyval == GDK_KEY_F5;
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
    if (scroller && scroller != watched_) {
      watched_ = scroller;
      connect(scroller, "edge-overshot", QH_CB(+[](GtkScrolledWindow*, GtkPositionType pos, RefreshHandle* h) {
                if (pos == GTK_POS_TOP && !h->el->refreshing()) h->el->refreshRequested();
              }));
      // The scroller reports overshoot for kinetic (touchpad) scrolling only;
      // a wheel turned up while already at the top is the mouse's overscroll.
      connect(scroller, "scroll-event", QH_CB(+[](GtkWidget* sw, GdkEventScroll* ev, RefreshHandle* h) -> gboolean {
                if (sw != h->watched_) return FALSE;
                bool up = ev->direction == GDK_SCROLL_UP || (ev->direction == GDK_SCROLL_SMOOTH && ev->delta_y < 0);
                GtkAdjustment* a = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(sw));
                if (up && gtk_adjustment_get_value(a) <= 0 && !h->el->refreshing()) h->el->refreshRequested();
                return FALSE;
              }));
    }
  }

  void stateChanged(StateChange what) override {
    if (what == StateChange::Refreshing) show();
  }

 private:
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
  GtkWidget* watched_ = nullptr;
};

// Pages and tab views: every child mounted, one shown.
class PagedHandle final : public Handle {
 public:
  PagedHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(box), FALSE);
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    s.stackExpand = true;
    stack_ = layout_widget_new(s);
    gtk_widget_show(stack_);
    gtk_container_add(GTK_CONTAINER(box), stack_);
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
    count_ = static_cast<int>(ws.size());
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
    GList* kids = gtk_container_get_children(GTK_CONTAINER(stack_));
    int i = 0;
    for (GList* l = kids; l; l = l->next, ++i) {
      gtk_widget_set_child_visible(GTK_WIDGET(l->data), shown < 0 ? i + 1 == count_ : i == shown);
    }
    g_list_free(kids);
    gtk_widget_queue_resize(stack_);
  }
  GtkWidget* stack_;
  int count_ = 0;
};

class PageIndicatorHandle final : public Handle {
 public:
  PageIndicatorHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_add_events(area, GDK_BUTTON_RELEASE_MASK | GDK_BUTTON_PRESS_MASK);
    setWidget(area);
    connect(area, "draw", QH_CB(+[](GtkWidget* w, cairo_t* cr, Handle* h) -> gboolean {
              const auto& p = h->el->props<PageIndicatorProps>();
              const ThemeData& t = h->el->theme();
              double d = p.dotSize, gap = d;
              double total = p.count * d + std::max(0, p.count - 1) * gap;
              double x0 = (gtk_widget_get_allocated_width(w) - total) / 2, y = gtk_widget_get_allocated_height(w) / 2.0;
              for (int i = 0; i < p.count; ++i) {
                Color c = i == p.current ? p.activeColor.value_or(t.color("primary", 0xFF6750A4))
                                         : p.inactiveColor.value_or(t.color("outlineVariant", 0xFFCAC4D0));
                cairoColor(cr, c);
                cairo_arc(cr, x0 + i * (d + gap) + d / 2, y, d / 2, 0, 2 * G_PI);
                cairo_fill(cr);
              }
              return TRUE;
            }));
    connect(area, "button-release-event", QH_CB(+[](GtkWidget* w, GdkEventButton* ev, Handle* h) -> gboolean {
              const auto& p = h->el->props<PageIndicatorProps>();
              double d = p.dotSize, total = p.count * d * 2 - d;
              double x0 = (gtk_widget_get_allocated_width(w) - total) / 2;
              int i = static_cast<int>((ev->x - x0 + d / 2) / (2 * d));
              if (i >= 0 && i < p.count) h->el->selectIndex(i);
              return TRUE;
            }));
  }
  void update() override {
    const auto& p = el->props<PageIndicatorProps>();
    gtk_widget_set_size_request(widget(), static_cast<int>(p.count * p.dotSize * 2), static_cast<int>(p.dotSize * 2));
    gtk_widget_queue_draw(widget());
  }
};

// A header over the body that shrinks from expandedHeight to
// collapsedHeight (to nothing when not pinned) as the body's scroller moves;
// the background fades out as it goes. The header's controller follows the
// body's offset, and scrolling the header scrolls the body.
class CollapsingHeaderHandle final : public Handle {
 public:
  CollapsingHeaderHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    setWidget(layout_widget_new(col));
    LayoutSpec head;
    head.kind = LayoutKind::Stack;
    head.stackExpand = true;
    header_ = layout_widget_new(head);
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    headerBox_ = layout_widget_new(box);
    layout_widget_set_children(headerBox_, {header_});
    LayoutSpec bar;
    bar.kind = LayoutKind::Row;
    bar.spacing = 8;
    bar.crossAxis = CrossAxisAlignment::Center;
    bar_ = layout_widget_new(bar);
    LayoutSpec barPos;
    barPos.positioned = PositionedProps{.left = 16.0, .right = 16.0, .bottom = 12.0};
    barSlot_ = layout_widget_new(barPos);
    layout_widget_set_children(barSlot_, {bar_});
    LayoutSpec flex;
    flex.flex = 1;
    bodySlot_ = layout_widget_new(flex);
    // The wheel over the header scrolls the body too.
    headerInput_ = gtk_event_box_new();
    gtk_event_box_set_visible_window(GTK_EVENT_BOX(headerInput_), FALSE);
    gtk_widget_add_events(headerInput_, GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    gtk_container_add(GTK_CONTAINER(headerInput_), headerBox_);
    for (GtkWidget* w : {header_, headerBox_, bar_, barSlot_, bodySlot_, headerInput_}) gtk_widget_show(w);
    connect(headerInput_, "scroll-event", QH_CB(+[](GtkWidget*, GdkEventScroll* ev, CollapsingHeaderHandle* h) -> gboolean {
              return h->scroller_ && gtk_widget_event(h->scroller_, reinterpret_cast<GdkEvent*>(ev));
            }));
  }
  void update() override { applyOffset(); }

  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> barKids;
    if (GtkWidget* l = slotWidget(children, Slot::Leading)) barKids.push_back(l);
    if (GtkWidget* t = slotWidget(children, Slot::Title)) {
      LayoutSpec f;
      f.flex = 1;
      if (!titleSlot_) {
        titleSlot_ = layout_widget_new(f);
        gtk_widget_show(titleSlot_);
      }
      layout_widget_set_children(titleSlot_, {t});
      barKids.push_back(titleSlot_);
    }
    for (GtkWidget* a : slotWidgets(children, Slot::Actions)) barKids.push_back(a);
    layout_widget_set_children(bar_, barKids);
    std::vector<GtkWidget*> head;
    background_ = slotWidget(children, Slot::Background);
    if (background_) head.push_back(background_);
    head.push_back(barSlot_);
    layout_widget_set_children(header_, head);
    std::vector<GtkWidget*> body;
    GtkWidget* b = slotWidget(children, Slot::Body);
    if (b) body.push_back(b);
    layout_widget_set_children(bodySlot_, body);
    layout_widget_set_children(widget(), {headerInput_, bodySlot_});
    watch(b ? findScroller(b) : nullptr);
    applyOffset();
  }

  void scrollTo(double offset) override {
    if (watched_) gtk_adjustment_set_value(watched_, offset);
  }

 private:
  void watch(GtkWidget* scroller) {
    GtkAdjustment* a = scroller ? gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller)) : nullptr;
    scroller_ = scroller;
    if (a == watched_) return;
    watched_ = a;
    if (!a) return;
    for (const char* signal : {"value-changed", "changed"}) {
      connect(a, signal, QH_CB(+[](GtkAdjustment* adj, CollapsingHeaderHandle* h) {
                if (adj != h->watched_) return;  // an earlier body's scroller
                h->applyOffset();
                reportScroll(adj, h);
              }));
    }
  }

  void applyOffset() {
    const auto& p = el->props<CollapsingHeaderProps>();
    double offset = watched_ ? gtk_adjustment_get_value(watched_) : 0;
    double floor = p.pinned ? std::min(p.collapsedHeight, p.expandedHeight) : 0;
    double height = std::max(floor, p.expandedHeight - offset);
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    box.height = std::round(height);
    box.color = p.color;
    box.clip = true;
    const LayoutSpec& now = layout_widget_spec(headerBox_);
    if (now.height != box.height || now.color != box.color) layout_widget_set_spec(headerBox_, box);
    double range = p.expandedHeight - p.collapsedHeight;
    double shown = range > 0 ? std::clamp((height - p.collapsedHeight) / range, 0.0, 1.0) : 1.0;
    if (background_) gtk_widget_set_opacity(background_, shown);
  }

  GtkWidget* header_;
  GtkWidget* headerBox_;
  GtkWidget* bar_;
  GtkWidget* barSlot_;
  GtkWidget* bodySlot_;
  GtkWidget* titleSlot_ = nullptr;
  GtkWidget* background_ = nullptr;
  GtkWidget* headerInput_;
  GtkWidget* scroller_ = nullptr;
  GtkAdjustment* watched_ = nullptr;
};

}  // namespace

std::unique_ptr<Handle> makeScrollingHandle(PrimitiveElement& e, RendererContext& c) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Scroll: return std::make_unique<ScrollHandle>(e, c);
    case PrimitiveKind::List:
      if (e.props<ListProps>().shrinkWrap) return std::make_unique<ScrollHandle>(e, c);
      return std::make_unique<LazyListHandle>(e, c);
    case PrimitiveKind::Grid: return std::make_unique<LazyListHandle>(e, c);
    case PrimitiveKind::Refresh: return std::make_unique<RefreshHandle>(e, c);
    case PrimitiveKind::PageView:
    case PrimitiveKind::TabView:
    case PrimitiveKind::PageStack: return std::make_unique<PagedHandle>(e, c);
    case PrimitiveKind::PageIndicator: return std::make_unique<PageIndicatorHandle>(e, c);
    case PrimitiveKind::CollapsingHeader: return std::make_unique<CollapsingHeaderHandle>(e, c);
    default: return nullptr;
  }
}

}  // namespace engine::gtk
