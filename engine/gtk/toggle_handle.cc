// Check boxes, switches and radios. Controlled: a user change goes to the
// element, and the widget shows the props again at the end of the frame.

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

class ToggleHandle final : public Handle {
 public:
  ToggleHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    switch (e.primitiveKind()) {
      case PrimitiveKind::Checkbox: toggle_ = gtk_check_button_new_with_label(""); break;
      case PrimitiveKind::Radio: toggle_ = gtk_radio_button_new_with_label(nullptr, ""); break;
      default: {
        toggle_ = gtk_switch_new();
        break;
      }
    }
    gtk_widget_show(toggle_);
    if (GTK_IS_SWITCH(toggle_)) {
      GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
      switchLabel_ = text_label_new_shown("");
      gtk_label_set_xalign(GTK_LABEL(switchLabel_), 0);
      gtk_box_pack_start(GTK_BOX(box), switchLabel_, TRUE, TRUE, 0);
      gtk_widget_set_valign(toggle_, GTK_ALIGN_CENTER);
      gtk_box_pack_end(GTK_BOX(box), toggle_, FALSE, FALSE, 0);
      setWidget(box);
      connect(toggle_, "state-set", QH_CB(+[](GtkSwitch*, gboolean, ToggleHandle* h) -> gboolean {
                if (h->quiet_) return FALSE;
                h->el->tap();
                h->ctx->resyncLater(h);
                return TRUE;  // the widget follows the props, not the click
              }));
    } else {
      setWidget(toggle_);
      connect(toggle_, "toggled", QH_CB(+[](GtkToggleButton*, ToggleHandle* h) {
                if (h->quiet_) return;
                h->el->tap();
                h->ctx->resyncLater(h);
              }));
    }
  }

  void update() override {
    Quiet q(quiet_);
    std::string label;
    std::string name;
    bool on = false;
    bool mixed = false;
    SemanticRole role = SemanticRole::Checkbox;
    switch (el->primitiveKind()) {
      case PrimitiveKind::Checkbox: {
        const auto& p = el->props<CheckboxProps>();
        label = p.label;
        name = p.semantics.label;
        on = p.value.value_or(false);
        mixed = !p.value.has_value();
        break;
      }
      case PrimitiveKind::Radio: {
        const auto& p = el->props<RadioProps>();
        label = p.label;
        name = p.semantics.label;
        on = p.selected;
        role = SemanticRole::Radio;
        break;
      }
      default: {
        const auto& p = el->props<SwitchProps>();
        label = p.label;
        name = p.semantics.label;
        on = p.value;
        role = SemanticRole::Switch;
        break;
      }
    }
    if (GTK_IS_SWITCH(toggle_)) {
      gtk_switch_set_active(GTK_SWITCH(toggle_), on);
      gtk_switch_set_state(GTK_SWITCH(toggle_), on);
      setLabelText(switchLabel_, label);
      gtk_widget_set_visible(switchLabel_, !label.empty());
    } else {
      setButtonLabel(toggle_, label);
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle_), on);
      gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(toggle_), mixed);
    }
    gtk_widget_set_sensitive(toggle_, el->enabled());
    setAccessible(toggle_, name.empty() ? label : name, role);
    if (AtkObject* a = gtk_widget_get_accessible(toggle_)) {
      // A switch speaks as a toggle whose pressed state is its value.
      (void)a;
    }
  }

  void focus() override { gtk_widget_grab_focus(toggle_); }

 private:
  GtkWidget* toggle_;
  GtkWidget* switchLabel_ = nullptr;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeToggleHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ToggleHandle>(e, c);
}

}  // namespace engine::gtk
