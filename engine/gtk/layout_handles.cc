// Layout primitives: one LayoutWidget each, its rules read from the props.

#include "engine/gtk/handle.h"
#include "engine/ui/primitives/interaction.h"
#include "engine/ui/primitives/layout.h"

namespace engine::gtk {
namespace {

class LayoutHandle final : public Handle {
 public:
  LayoutHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(layout_widget_new());
    if (e.primitiveKind() == PrimitiveKind::Grid) wrapIfScrollable();
  }

  void update() override {
    LayoutSpec s;
    GtkWidget* w = layoutWidget();
    switch (el->primitiveKind()) {
      case PrimitiveKind::Box: {
        const auto& p = el->props<BoxProps>();
        s.kind = LayoutKind::Box;
        s.padding = p.padding;
        s.margin = p.margin;
        s.width = p.width;
        s.height = p.height;
        s.minWidth = p.minWidth;
        s.maxWidth = p.maxWidth;
        s.minHeight = p.minHeight;
        s.maxHeight = p.maxHeight;
        s.alignment = p.alignment;
        s.color = p.color;
        s.gradient = p.gradient;
        s.border = p.border;
        s.radius = p.radius;
        s.shape = p.shape;
        s.shadows = p.shadows;
        s.clip = p.clip;
        gtk_widget_set_opacity(w, p.opacity);
        break;
      }
      case PrimitiveKind::Row:
      case PrimitiveKind::Column: {
        const auto& p = el->props<FlexProps>();
        s.kind = el->primitiveKind() == PrimitiveKind::Row ? LayoutKind::Row : LayoutKind::Column;
        s.mainAxis = p.mainAxis;
        s.crossAxis = p.crossAxis;
        s.spacing = p.spacing;
        s.fillMain = p.size == MainAxisSize::Max;
        break;
      }
      case PrimitiveKind::Flexible: {
        const auto& p = el->props<FlexibleProps>();
        s.flex = std::max(1, p.flex);
        s.fit = p.fit;
        break;
      }
      case PrimitiveKind::Stack: {
        const auto& p = el->props<StackProps>();
        s.kind = LayoutKind::Stack;
        s.stackAlignment = p.alignment;
        s.stackExpand = p.fit == StackFit::Expand;
        s.clip = p.clip;
        s.index = p.index;
        break;
      }
      case PrimitiveKind::Positioned: s.positioned = el->props<PositionedProps>(); break;
      case PrimitiveKind::Wrap: {
        const auto& p = el->props<WrapProps>();
        s.kind = LayoutKind::Wrap;
        s.wrapDirection = p.direction;
        s.spacing = p.spacing;
        s.runSpacing = p.runSpacing;
        s.wrapAlignment = p.alignment;
        s.wrapCross = p.crossAxis;
        break;
      }
      case PrimitiveKind::Grid: {
        const auto& p = el->props<GridProps>();
        s.kind = LayoutKind::Grid;
        s.grid.crossAxisCount = p.crossAxisCount;
        s.grid.maxCrossAxisExtent = p.maxCrossAxisExtent;
        s.grid.childAspectRatio = p.childAspectRatio;
        s.grid.mainAxisExtent = p.mainAxisExtent;
        s.grid.mainAxisSpacing = p.mainAxisSpacing;
        s.grid.crossAxisSpacing = p.crossAxisSpacing;
        s.grid.padding = p.padding;
        if (p.itemBuilder && el->builtItems() < p.itemCount) el->requestItems(p.itemCount);
        break;
      }
      case PrimitiveKind::LayoutBuilder:
        // The builder hears what its parents offer, as the engine's box
        // model has it, not only what it took: inside a column or a scroller
        // its height is unbounded, under a centring box it may have the box.
        s.onAllocate = [e = el, self = w](int width, int height) {
          BoxConstraints c{0, layout_widget_offered_extent(self, false, width), 0,
                           layout_widget_offered_extent(self, true, height)};
          if (e->reportedConstraints() != c) e->laidOut(c, Size{double(width), double(height)});
        };
        s.anyWidth = true;
        break;
      case PrimitiveKind::Visibility: {
        const auto& p = el->props<VisibilityProps>();
        if (!p.visible) s.kind = LayoutKind::Hidden;
        break;
      }
      case PrimitiveKind::AspectRatio:
        s.kind = LayoutKind::AspectRatio;
        s.ratio = el->props<AspectRatioProps>().ratio;
        break;
      case PrimitiveKind::Tooltip: {
        const std::string& m = el->props<TooltipProps>().message;
        gtk_widget_set_tooltip_text(w, m.empty() ? nullptr : m.c_str());
        break;
      }
      default: break;
    }
    // Flexible and positioned children carry their placement on the widget
    // the parent sees, which for a scrollable grid is the scroller.
    layout_widget_set_spec(w, std::move(s));
    applyShownChild();
    applySemantics();
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> ws;
    for (const auto& c : children) {
      if (c.slot != Slot::Child && c.slot != Slot::Children) continue;
      if (GtkWidget* w = widgetOf(c.element)) ws.push_back(w);
    }
    layout_widget_set_children(layoutWidget(), ws);
    applyShownChild();
    applySemantics();
  }

  void scrollTo(double offset) override {
    if (!GTK_IS_SCROLLED_WINDOW(widget())) return;
    gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget())), offset);
  }

 private:
  GtkWidget* layoutWidget() const { return inner_ ? inner_ : widget(); }

  void wrapIfScrollable() {
    if (!el->props<GridProps>().scrollable) return;
    GtkWidget* grid = widget();
    auto holding = GObjectPtr<GtkWidget>::share(grid);  // while it moves into the scroller
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(scroller), grid);
    inner_ = grid;
    setWidget(scroller);
    holding.reset();  // the scroller's viewport holds it now
    GtkAdjustment* adj = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
    connect(adj, "value-changed", QH_CB(+[](GtkAdjustment* a, Handle* h) {
              h->el->scrolled(gtk_adjustment_get_value(a),
                              gtk_adjustment_get_upper(a) - gtk_adjustment_get_page_size(a),
                              gtk_adjustment_get_page_size(a));
            }));
  }

  // An indexed stack shows one child; the others stay mounted but unseen
  // (and those never shown have no widget yet: createsOnlyShown).
  void applyShownChild() {
    if (el->primitiveKind() != PrimitiveKind::Stack) return;
    int shown = el->shownChild();
    int i = 0;
    for (const auto& c : el->renderChildren()) {
      if (c.slot != Slot::Child && c.slot != Slot::Children) continue;
      if (GtkWidget* w = widgetOf(c.element)) gtk_widget_set_child_visible(w, shown < 0 || shown == i);
      ++i;
    }
  }

  void applySemantics() {
    if (el->primitiveKind() != PrimitiveKind::Semantics) return;
    const auto& p = el->props<SemanticsProps>();
    GList* kids = gtk_container_get_children(GTK_CONTAINER(layoutWidget()));
    if (kids)
      setAccessible(GTK_WIDGET(kids->data), p.semantics.label, p.header ? SemanticRole::Header : p.semantics.role);
    g_list_free(kids);
  }

  GtkWidget* inner_ = nullptr;
};

}  // namespace

std::unique_ptr<Handle> makeLayoutHandle(PrimitiveElement& e, RendererContext& c) {
  // A scrollable grid built from a builder is built by rows near its viewport.
  if (e.primitiveKind() == PrimitiveKind::Grid) {
    const auto& g = e.props<GridProps>();
    if (g.itemBuilder && g.scrollable) return makeScrollingHandle(e, c);
  }
  return std::make_unique<LayoutHandle>(e, c);
}

}  // namespace engine::gtk
