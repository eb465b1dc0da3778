// Menu buttons: an icon button that opens the engine's menu of its items.

#include "engine/gtk/control_handles.h"

#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// Shows either an icon or a supplied child inside one GTK button and passes its clicks to the
// element as taps. update handles the icon, tooltip, sensitivity and accessible name, and
// setChildren handles the child. The two share child_ and icon_: while child_ is set, update
// leaves the button's content alone.
class MenuButtonHandle final : public Handle {
 public:
  MenuButtonHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    button_ = gtk_button_new();
    addClass(button_, "qh-button");
    addClass(button_, "qh-icon");
    setWidget(button_);
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  // Busy marks (its action, or one in its dialog) changed.
  void stateChanged(StateChange what) override {
    if (what == StateChange::Visual) update();
  }

  void update() override {
    const auto& p = el->props<MenuButtonProps>();
    // The icon label is made on the first update without a child and then reused, so later updates
    // only change its icon.
    if (!child_) {
      if (!icon_) {
        icon_ = iconLabel(p.icon, 24);
        setBinChild(button_, icon_);
      } else {
        setIcon(icon_, p.icon, 24);
      }
    }
    // A null text removes the tooltip in GTK.
    gtk_widget_set_tooltip_text(button_, p.tooltip.empty() ? nullptr : p.tooltip.c_str());
    gtk_widget_set_sensitive(button_, el->enabled());
    // The tooltip doubles as the accessible name when the props give no label of their own.
    setAccessible(button_, p.semantics.label.empty() ? p.tooltip : p.semantics.label, SemanticRole::Button);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    if (child_) {
      setBinChild(button_, child_);
      // The child has taken the icon's place in the button, so the pointer is dropped; a later
      // update without a child makes a new label.
      icon_ = nullptr;
    }
  }

 private:
  GtkWidget* button_;
  GtkWidget* icon_ = nullptr;
  GtkWidget* child_ = nullptr;
};

}  // namespace

std::unique_ptr<Handle> makeMenuButtonHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<MenuButtonHandle>(e, c);
}

}  // namespace engine::gtk
