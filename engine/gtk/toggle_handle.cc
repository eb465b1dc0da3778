// Check boxes, switches and radios. Controlled: a user change goes to the
// element, and the widget shows the props again at the end of the frame.

#include "engine/gtk/control_handles.h"

#include <cmath>
#include <map>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/radio_group.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// The GTK group of each radio list. GTK keeps one member of a group on, so
// each group has a hidden member that is on while no option is.
struct RadioGroupMembers {
  GtkWidget* none = nullptr;
  int radios = 0;
};
std::map<const void*, RadioGroupMembers>& radioGroups() {
  static std::map<const void*, RadioGroupMembers> groups;
  return groups;
}

GtkWidget* joinRadioGroup(const void* group) {
  RadioGroupMembers& members = radioGroups()[group];
  if (!members.none) members.none = GTK_WIDGET(g_object_ref_sink(gtk_radio_button_new(nullptr)));
  ++members.radios;
  return gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(members.none), "");
}

void leaveRadioGroup(const void* group) {
  auto it = radioGroups().find(group);
  if (it == radioGroups().end() || --it->second.radios > 0) return;
  gtk_widget_destroy(it->second.none);
  g_object_unref(it->second.none);
  radioGroups().erase(it);
}

class ToggleHandle final : public Handle {
 public:
  ToggleHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    switch (e.primitiveKind()) {
      case PrimitiveKind::Checkbox: toggle_ = gtk_check_button_new_with_label(""); break;
      case PrimitiveKind::Radio: {
        const Element* list = RadioGroup::of(e);
        radioGroup_ = list ? static_cast<const void*>(list) : static_cast<const void*>(this);
        toggle_ = joinRadioGroup(radioGroup_);
        break;
      }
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
      connect(toggle_, "toggled", QH_CB(+[](GtkToggleButton* b, ToggleHandle* h) {
                if (h->quiet_) return;
                // A radio turned off by the choice of another reports nothing:
                // the one chosen reports the change.
                if (!h->radioGroup_ || gtk_toggle_button_get_active(b)) h->el->tap();
                h->ctx->resyncLater(h);
              }));
    }
  }

  // Busy marks (its action, or one in its dialog) changed.
  void stateChanged(StateChange what) override {
    if (what == StateChange::Visual) update();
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
      if (radioGroup_ && !on) {
        // Off by turning another member on: the option chosen, or none.
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(toggle_)))
          gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radioGroups()[radioGroup_].none), TRUE);
      } else {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(toggle_), on);
      }
      gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(toggle_), mixed);
    }
    gtk_widget_set_sensitive(toggle_, el->enabled());
    setAccessible(toggle_, name.empty() ? label : name, role);
    if (AtkObject* a = gtk_widget_get_accessible(toggle_)) {
      // A switch speaks as a toggle whose pressed state is its value.
      (void)a;
    }
  }

  ~ToggleHandle() override {
    if (radioGroup_) leaveRadioGroup(radioGroup_);
  }

  void focus() override { gtk_widget_grab_focus(toggle_); }

 private:
  GtkWidget* toggle_;
  const void* radioGroup_ = nullptr;  // the group a radio belongs to
  GtkWidget* switchLabel_ = nullptr;
  bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Handle> makeToggleHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ToggleHandle>(e, c);
}

}  // namespace engine::gtk
