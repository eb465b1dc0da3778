// List tiles: leading, title and subtitle, trailing in one row that takes taps.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/keyboard_activation.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Builds a tappable row from nested layout widgets: a press region holds a padded frame, the frame
// holds the row, and the row holds the optional leading widget, the text column and the optional
// trailing widget. The constructor makes this skeleton and connects the input once. After that
// setChildren refills the column and the row, while update applies the props to the frame and the
// outer widget. Pointer input goes straight to the element as a tap or a long press.
class ListTileHandle final : public Handle {
 public:
  ListTileHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = press_region_new();
    addClass(box, "qh-list-tile");
    frame_ = layout_widget_new();
    LayoutSpec row;
    row.kind = LayoutKind::Row;
    row.spacing = 16;
    row_ = layout_widget_new(row);
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Start;
    col.mainAxis = MainAxisAlignment::Center;
    texts_ = layout_widget_new(col);
    // The row is given this wrapper, not texts_ itself, so setChildren can swap the texts inside
    // it while the wrapper stays the same.
    middle_ = flexSlot(texts_);
    layout_widget_set_children(frame_, {row_});
    gtk_container_add(GTK_CONTAINER(box), frame_);
    gtk_widget_show_all(box);
    setWidget(box);
    connectKeyboardActivation(*this, box);
    connect(box, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              // Only the primary button taps, and on release; FALSE lets GTK carry on with the
              // event for other buttons.
              if (ev->button != 1) return FALSE;
              h->el->tap();
              return TRUE;
            }));
    connect(box, "button-press-event", QH_CB(+[](GtkWidget*, GdkEventButton* ev, Handle* h) -> gboolean {
              // A press of the secondary button ends in the same call as the hold gesture below.
              if (ev->button != 3) return FALSE;
              h->el->longPress();
              return TRUE;
            }));
    GtkGesture* hold = gtk_gesture_long_press_new(box);
    // The box does not take over the reference that gtk_gesture_long_press_new returns, so the
    // gesture is handed to the handle.
    keep(G_OBJECT(hold));
    connect(hold, "pressed", QH_CB(+[](GtkGestureLongPress*, double, double, Handle* h) { h->el->longPress(); }));
  }
  // Busy marks (its action, or one in its dialog) changed.
  void stateChanged(StateChange what) override {
    if (what == StateChange::Visual) update();
  }

  void update() override {
    const auto& p = el->props<ListTileProps>();
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.padding = p.padding;
    // Only the left and right padding of the props take effect: a padding of 20 on all sides gives
    // 20 at the sides and 8 above and below.
    s.padding.top = s.padding.bottom = 8;
    s.minHeight = p.dense ? 48 : 56;
    layout_widget_set_spec(frame_, s);
    setClass(widget(), "qh-selected", p.selected);
    gtk_widget_set_sensitive(widget(), el->enabled());
    setAccessible(widget(), p.semantics.label, SemanticRole::ListItem);
    const double ring = el->theme().metric("listTile.radius");
    setFocusRingRadius(widget(), BorderRadius::all(ring));
    setKeyboardActivatable(*this, widget(), p.enabled && (p.onTap || p.action), p.semantics.label);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> texts;
    if (GtkWidget* t = slotWidget(children, Slot::Title)) texts.push_back(t);
    if (GtkWidget* s = slotWidget(children, Slot::Subtitle)) texts.push_back(s);
    layout_widget_set_children(texts_, texts);
    std::vector<GtkWidget*> row;
    if (GtkWidget* l = slotWidget(children, Slot::Leading)) row.push_back(l);
    // Added even without a title or subtitle, so it stays between leading and trailing; a tile
    // with just a title gets a row of this one entry.
    row.push_back(middle_);
    if (GtkWidget* t = slotWidget(children, Slot::Trailing)) row.push_back(t);
    layout_widget_set_children(row_, row);
  }

 private:
  GtkWidget* frame_;
  GtkWidget* row_;
  GtkWidget* texts_;
  GtkWidget* middle_;
};

}  // namespace

std::unique_ptr<Handle> makeListTileHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ListTileHandle>(e, c);
}

}  // namespace engine::gtk
