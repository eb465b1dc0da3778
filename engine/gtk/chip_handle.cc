// Chips: a button with an optional avatar or icon, a label and (input
// chips) a delete button.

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

// The chip is a GtkButton around one box. Props, children and visual state changes all lead to
// show(), which picks the parts that apply and puts them in the box in a fixed order: avatar,
// icon, label, delete button. showFill() keeps a style provider for the chip's own colour.
class ChipHandle final : public Handle {
 public:
  ChipHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    button_ = gtk_button_new();
    addClass(button_, "qh-chip");
    content_ = owned(this, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6));
    gtk_container_add(GTK_CONTAINER(button_), content_);
    setWidget(button_);
    lead_ = owned(this, iconLabel("", 18));
    label_ = owned(this, text_label_new_shown(""));
    remove_ = owned(this, gtk_event_box_new());
    gtk_container_add(GTK_CONTAINER(remove_), iconLabel("cancel", 18));
    gtk_widget_set_tooltip_text(remove_, "Delete");
    // Returning TRUE ends the release event here, so it does not travel up to the chip's button as
    // well.
    connect(remove_, "button-release-event", QH_CB(+[](GtkWidget*, GdkEventButton*, Handle* h) -> gboolean {
              h->el->deleteTapped();
              return TRUE;
            }));
    connect(button_, "clicked", QH_CB(+[](GtkButton*, Handle* h) { h->el->tap(); }));
  }
  ~ChipHandle() override {}
  // Busy marks (its action, or one in its dialog) changed.
  void stateChanged(StateChange what) override {
    if (what == StateChange::Visual) update();
  }

  void update() override { show(); }
  void setChildren(const std::vector<RenderChild>& children) override {
    avatar_ = slotWidget(children, Slot::Avatar);
    show();
  }

 private:
  // The chip's parts are made once and shown or hidden by the props, so the
  // button keeps its focus, hover and accessible object across rebuilds.
  void show() {
    const auto& p = el->props<ChipProps>();
    bool selectable = p.variant == ChipVariant::Choice || p.variant == ChipVariant::Filter;
    setClass(button_, "qh-selected", p.selected);
    // A selected chip without a selectedColor falls back to the theme's look, not to its ordinary
    // color.
    showFill(p.selected ? p.selectedColor : p.color);
    std::vector<GtkWidget*> parts;
    if (avatar_) parts.push_back(avatar_);
    // The check mark replaces a selected filter chip's own icon: one with the icon "star" shows
    // "check" while selected and "star" again afterwards.
    const std::string lead = p.variant == ChipVariant::Filter && p.selected ? "check" : p.icon;
    if (!lead.empty()) {
      setIcon(lead_, lead, 18);
      parts.push_back(lead_);
    }
    setLabelText(label_, p.label);
    // New attributes make the label measure itself again, so they are set only on a change.
    // colored_ forces the first pass, when an unset colour would already equal the initial
    // labelColor_.
    if (!colored_ || p.labelColor != labelColor_) {
      colored_ = true;
      labelColor_ = p.labelColor;
      TextStyle style;
      style.color = p.labelColor;
      PangoAttrList* a = textAttributes(style);
      gtk_label_set_attributes(GTK_LABEL(label_), a);
      // The label holds its own reference to the list, so the one made here is released.
      pango_attr_list_unref(a);
    }
    parts.push_back(label_);
    // The delete button appears only when there is a handler for it.
    if (p.onDeleted) parts.push_back(remove_);
    setBoxChildren(content_, parts);
    gtk_widget_set_sensitive(button_, el->enabled());
    setAccessible(button_, p.semantics.label.empty() ? p.label : p.semantics.label,
                  selectable ? SemanticRole::Checkbox : SemanticRole::Button);
  }
  // A fill the props give (for the chip's state) over the theme's chip look;
  // without one the theme's look shows.
  void showFill(std::optional<Color> fill) {
    std::string css;
    if (fill) css = "button { background-color: " + cssColor(*fill) + "; background-image: none; }";
    // An unchanged fill needs no reparsing. As css_ starts empty, a chip that never has a fill
    // returns here and gets no provider; once a fill is dropped, loading the empty text clears the
    // old rule.
    if (css == css_) return;
    css_ = css;
    if (!provider_) {
      provider_ = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
      gtk_style_context_add_provider(gtk_widget_get_style_context(button_), GTK_STYLE_PROVIDER(provider_.get()),
                                     GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    }
    gtk_css_provider_load_from_data(provider_.get(), css.c_str(), -1, nullptr);
  }
  GtkWidget* button_;
  GtkWidget* content_;
  GtkWidget* lead_;
  GtkWidget* label_;
  GtkWidget* remove_;
  GtkWidget* avatar_ = nullptr;
  std::optional<Color> labelColor_;
  bool colored_ = false;
  GObjectPtr<GtkCssProvider> provider_;
  std::string css_;
};

}  // namespace

std::unique_ptr<Handle> makeChipHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<ChipHandle>(e, c);
}

}  // namespace engine::gtk
