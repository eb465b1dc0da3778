// Drop-downs: a field frame round a button that opens the engine's menu.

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

// A drop-down is a field that opens the engine's menu of its items.
class DropdownHandle final : public Handle {
 public:
  // frame_ is built before the body runs and already calls hold() on this handle, so it may rely
  // only on the Handle base, not on the members declared after it.
  DropdownHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c), frame_(*this) {
    setWidget(frame_.column());
    button_ = gtk_button_new();
    addClass(button_, "qh-field-frame");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    value_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(value_), 0);
    gtk_label_set_ellipsize(GTK_LABEL(value_), PANGO_ELLIPSIZE_END);
    gtk_box_pack_start(GTK_BOX(row), value_, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(row), iconLabel("arrow_drop_down", 24), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(button_), row);
    gtk_widget_show_all(button_);
    error_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(error_), 0);
    addClass(error_, "qh-field-error");
    // Both are kept by the handle because frame_.show() decides what is in the column: error_ is
    // left out of it while there is no error and must still be there for the next one.
    hold(button_);
    hold(error_);
    // The click only reports a tap to the element; the menu is not built or opened in this handle.
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  // Busy marks (its action, or one in its dialog) changed.
  void stateChanged(StateChange what) override {
    // update() reads el->enabled() again, so a button that became busy is greyed out without new
    // props.
    if (what == StateChange::Visual) update();
  }

  void update() override {
    const auto& p = el->props<DropdownProps>();
    // With 3 items only 0 to 2 are valid. A negative index, or one left past the end of a
    // shortened list, shows the hint instead of reading outside the items.
    bool valid = p.selected >= 0 && static_cast<size_t>(p.selected) < p.items.size();
    setLabelText(value_, valid ? p.items[static_cast<size_t>(p.selected)].label : p.hint);
    // The hint wears the label's style; the class comes off again once an item is selected.
    setClass(value_, "qh-field-label", !valid);
    setLabelText(error_, p.errorText.value_or(""));
    gtk_widget_set_sensitive(button_, el->enabled());
    // What counts is that errorText is set, not that it has text: an empty error still puts its
    // line in the column.
    frame_.show(p.label, button_, p.errorText ? error_ : nullptr);
    setAccessible(button_, p.semantics.label.empty() ? p.label : p.semantics.label, SemanticRole::Button);
    // Comes after setAccessible(), which is given the Button role, so that the combo box role is
    // the one that stays.
    setAccessibleRole(button_, ATK_ROLE_COMBO_BOX);
  }
  void focus() override { gtk_widget_grab_focus(button_); }

 private:
  FieldFrame frame_;
  GtkWidget* button_;
  GtkWidget* value_;
  GtkWidget* error_;
};

}  // namespace

std::unique_ptr<Handle> makeDropdownHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DropdownHandle>(e, c);
}

}  // namespace engine::gtk
