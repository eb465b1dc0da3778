// Layout primitives: a LayoutWidget each, its rules read from the props. A
// box, row or column that is the only child of a box, flexible or positioned
// is folded into its parent's widget as a level inside it
// (layout_widget_fold): a padding round a card round a column is one widget.

#include "engine/gtk/handle.h"
#include "engine/ui/primitives/interaction.h"
#include "engine/ui/primitives/layout.h"

namespace engine::gtk {
namespace {

// Whether the element's only child may be folded into its widget.
bool holdsFoldedChild(const PrimitiveElement& e) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Box:
    case PrimitiveKind::Flexible:
    case PrimitiveKind::Positioned: return true;
    default: return false;
  }
}

// Whether the element can be a level inside its parent's widget: what GTK
// must draw as a widget of its own (a clip, a fade, input limited to a box
// that reaches over its neighbours) cannot.
bool foldable(const PrimitiveElement& e) {
  switch (e.primitiveKind()) {
    case PrimitiveKind::Row:
    case PrimitiveKind::Column: return true;
    case PrimitiveKind::Box: {
      const auto& p = e.props<BoxProps>();
      const EdgeInsets& m = p.margin;
      return p.opacity == 1.0 && !p.clip && m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0;
    }
    default: return false;
  }
}

class LayoutHandle final : public Handle {
 public:
  LayoutHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    if (LayoutHandle* parent = foldingParent(e)) {
      host_ = GObjectPtr<GtkWidget>::share(parent->shown());
      level_ = parent->level_ + 1;
      layout_widget_fold(host_.get(), level_, token());
      return;
    }
    setWidget(layout_widget_new());
    if (e.primitiveKind() == PrimitiveKind::Grid) wrapIfScrollable();
  }

  ~LayoutHandle() override {
    // Gone while still a level (its parent went too, or lost its child).
    if (host_ && layout_widget_level_owner(host_.get(), level_) == token()) layout_widget_unfold(host_.get(), level_);
  }

  GtkWidget* drawnBy() const override { return shown(); }

  void update() override {
    if (host_ && !foldable(*el)) unfold();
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
        if (!host_) gtk_widget_set_opacity(w, p.opacity);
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
    if (host_) {
      layout_widget_set_level_spec(host_.get(), level_, std::move(s));
      return;
    }
    layout_widget_set_spec(w, std::move(s));
    applyShownChild();
    applySemantics();
  }

  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> ws;
    for (const auto& c : children) {
      if (c.slot != Slot::Child && c.slot != Slot::Children) continue;
      // A child folded in here lays out what it holds itself.
      if (holdsFoldedChild(*el) &&
          layout_widget_level_owner(shown(), level_ + 1) == static_cast<void*>(handleOf(c.element)))
        return;
      if (GtkWidget* w = widgetOf(c.element)) ws.push_back(w);
    }
    if (holdsFoldedChild(*el)) layout_widget_unfold(shown(), level_ + 1);
    layout_widget_set_children(shown(), ws);
    applyShownChild();
    applySemantics();
  }

  void scrollTo(double offset) override {
    if (!GTK_IS_SCROLLED_WINDOW(widget())) return;
    gtk_adjustment_set_value(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget())), offset);
  }

 private:
  GtkWidget* layoutWidget() const { return inner_ ? inner_ : widget(); }
  // What a level of a widget knows this handle by.
  void* token() { return static_cast<Handle*>(this); }
  // The widget that lays this element out: its own, or its parent's.
  GtkWidget* shown() const { return host_ ? host_.get() : layoutWidget(); }

  // The parent's handle when this element becomes a level of its widget.
  static LayoutHandle* foldingParent(PrimitiveElement& e) {
    if (!foldable(e)) return nullptr;
    PrimitiveElement* p = e.primitiveParent();
    if (!p || !holdsFoldedChild(*p)) return nullptr;
    return dynamic_cast<LayoutHandle*>(handleOf(p));
  }

  // Props a level cannot show came: the element takes a widget of its own,
  // with the levels inside it and the children, in its parent's widget.
  void unfold() {
    GtkWidget* own = layout_widget_new();
    setWidget(own);
    GtkWidget* was = host_.get();
    const size_t count = layout_widget_level_count(was);
    std::vector<LayoutHandle*> inside;
    for (size_t i = level_ + 1; i < count; ++i)
      inside.push_back(static_cast<LayoutHandle*>(static_cast<Handle*>(layout_widget_level_owner(was, i))));
    layout_widget_split(was, level_, own);
    for (size_t i = 0; i < inside.size(); ++i) {
      inside[i]->host_ = GObjectPtr<GtkWidget>::share(own);
      inside[i]->level_ = i + 1;
    }
    host_.reset();
    level_ = 0;
  }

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
  // Folded: the widget of the parent this element is a level of.
  GObjectPtr<GtkWidget> host_;
  size_t level_ = 0;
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
