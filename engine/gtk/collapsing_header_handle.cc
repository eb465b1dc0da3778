// Collapsing headers over a scrolled body.

#include "engine/gtk/scrolling_handles.h"

#include <cmath>

#include "engine/gtk/handle.h"
#include "engine/gtk/lazy_list_widget.h"
#include "engine/gtk/scrolling_widgets.h"
#include "engine/gtk/widget_search.h"
#include "engine/ui/primitives/scrolling.h"

namespace engine::gtk {
namespace {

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
    // The toolbar stays at the top of the header, the back button at its
    // leading edge, as the pinned bar it is once the header has collapsed.
    barPos.positioned = PositionedProps{.left = 4.0, .top = 8.0, .right = 8.0};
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
    connect(headerInput_, "scroll-event",
            QH_CB(+[](GtkWidget*, GdkEventScroll* ev, CollapsingHeaderHandle* h) -> gboolean {
              h->followBodyScroller();
              return h->scroller_ && gtk_widget_get_realized(h->scroller_) &&
                     gtk_widget_event(h->scroller_, reinterpret_cast<GdkEvent*>(ev));
            }));
    // A rebuild below the body may replace its scroller without the body
    // itself changing; the new one is laid out, and followed from then on.
    connect(bodySlot_, "size-allocate",
            QH_CB(+[](GtkWidget*, GdkRectangle*, CollapsingHeaderHandle* h) { h->followBodyScroller(); }));
  }
  void update() override { applyOffset(); }

  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> barKids;
    if (GtkWidget* l = slotWidget(children, Slot::Leading)) barKids.push_back(l);
    // The title takes the room between the leading button and the actions,
    // empty without one, so that the actions keep to the trailing edge.
    if (!titleSlot_) {
      LayoutSpec f;
      f.flex = 1;
      titleSlot_ = layout_widget_new(f);
      gtk_widget_show(titleSlot_);
    }
    GtkWidget* t = slotWidget(children, Slot::Title);
    layout_widget_set_children(titleSlot_, t ? std::vector<GtkWidget*>{t} : std::vector<GtkWidget*>{});
    barKids.push_back(titleSlot_);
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
  void followBodyScroller() {
    GtkWidget* now = findScroller(bodySlot_);
    if (now != scroller_) watch(now);
  }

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

std::unique_ptr<Handle> makeCollapsingHeaderHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<CollapsingHeaderHandle>(e, c);
}

}  // namespace engine::gtk
