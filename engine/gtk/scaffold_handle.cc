// Scaffolds: app bar, body, floating button and bottom bar.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/bottom_bar_clearance.h"
#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// The root box paints the background and holds a stack whose first layer is a column of app bar,
// body and bottom bar; the floating button is the second layer. These containers are made once in
// the constructor, and setChildren only rearranges them around the widgets it is given.
class ScaffoldHandle final : public Handle {
 public:
  ScaffoldHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    setWidget(layout_widget_new(box));
    LayoutSpec stack;
    stack.kind = LayoutKind::Stack;
    stack.stackExpand = true;
    stack_ = layout_widget_new(stack);
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    column_ = layout_widget_new(col);
    body_ = flexSlot(nullptr);
    LayoutSpec fab;
    // The floating button's wrapper sits 16 in from the right and bottom edges of the stack.
    fab.positioned = PositionedProps{.right = 16.0, .bottom = 16.0};
    fab_ = layout_widget_new(fab);
    LayoutSpec bottom;
    bottom.kind = LayoutKind::Box;
    bottom_ = layout_widget_new(bottom);
    markScaffoldBottomBar(bottom_);
    layout_widget_set_children(widget(), {stack_});
    // fab_ and bottom_ are outside the tree while their slots are empty, so the handle holds the
    // containers itself.
    for (GtkWidget* w : {stack_, column_, body_, fab_, bottom_}) {
      gtk_widget_show(w);
      hold(w);
    }
  }
  void update() override {
    const auto& p = el->props<ScaffoldProps>();
    LayoutSpec box;
    box.kind = LayoutKind::Box;
    // The scaffold's own background wins, then the theme's "scaffold" colour, then its "surface",
    // then white.
    box.color = p.background.value_or(el->theme().color("scaffold", el->theme().color("surface", colors::white)));
    layout_widget_set_spec(widget(), box);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> col;
    if (GtkWidget* a = slotWidget(children, Slot::AppBar)) col.push_back(a);
    std::vector<GtkWidget*> body;
    if (GtkWidget* b = slotWidget(children, Slot::Body)) body.push_back(b);
    layout_widget_set_children(body_, body);
    // The body's slot joins the column even when it is empty: with only a bottom bar the column is
    // body_, bottom_.
    col.push_back(body_);
    if (GtkWidget* bb = slotWidget(children, Slot::BottomBar)) {
      layout_widget_set_children(bottom_, {bb});
      col.push_back(bottom_);
    } else {
      // Emptied as well as left out of the column, so a bar that is gone does not stay parented
      // here.
      layout_widget_set_children(bottom_, {});
    }
    layout_widget_set_children(column_, col);
    std::vector<GtkWidget*> top{column_};
    if (GtkWidget* f = slotWidget(children, Slot::FloatingButton)) {
      layout_widget_set_children(fab_, {f});
      top.push_back(fab_);
    }
    layout_widget_set_children(stack_, top);
  }

 private:
  GtkWidget* stack_;
  GtkWidget* column_;
  GtkWidget* body_;
  GtkWidget* fab_;
  GtkWidget* bottom_;  // holds the bottom bar, marked so floating messages keep clear of it
};

}  // namespace

std::unique_ptr<Handle> makeScaffoldHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ScaffoldHandle>(e, c);
}

}  // namespace engine::gtk
