// Dialogs: icon, title, content and actions on a surface.

#include "engine/gtk/chrome_handles.h"

#include <cmath>

#include "engine/gtk/chrome_widgets.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// A layout widget around a vertical card: the outer one carries the size limits and margin from
// update(), the card carries the look and the accessible dialog role. setChildren() decides what
// the card holds.
class DialogHandle final : public Handle {
 public:
  DialogHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    setWidget(layout_widget_new());
    card_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 16);
    addClass(card_, "qh-dialog");
    actions_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_widget_set_halign(actions_, GTK_ALIGN_END);
    // The handle keeps its own references because both boxes can be without a parent: the action
    // row is left out of the card when there are no actions.
    for (GtkWidget* w : {card_, actions_}) {
      gtk_widget_show(w);
      hold(w);
    }
    layout_widget_set_children(widget(), {card_});
    setAccessibleRole(card_, ATK_ROLE_DIALOG);
  }
  void update() override {
    const auto& p = el->props<DialogProps>();
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.minWidth = 280;
    // The card may grow to 560 unless the props say otherwise; the inset padding becomes the
    // margin that keeps it off the edges.
    s.maxWidth = p.maxWidth.value_or(560);
    s.margin = p.insetPadding;
    layout_widget_set_spec(widget(), s);
    setAccessible(card_, p.semantics.label, SemanticRole::Dialog);
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    std::vector<GtkWidget*> kids;
    // A single Child takes over the whole card, and the other slots are then not looked at.
    // Otherwise the order here is the order from top to bottom: icon, title, content, actions.
    if (GtkWidget* only = slotWidget(children, Slot::Child)) {
      kids.push_back(only);
    } else {
      if (GtkWidget* i = slotWidget(children, Slot::Icon)) kids.push_back(i);
      if (GtkWidget* t = slotWidget(children, Slot::Title)) {
        addClass(t, "qh-dialog-title");
        kids.push_back(t);
        // Without a label in the props, the title's text names the dialog for assistive
        // technology, provided a text label is found inside the title widget.
        if (el->props<DialogProps>().semantics.label.empty()) {
          if (GtkWidget* label = text_label_within(t)) {
            setAccessible(card_, gtk_label_get_text(GTK_LABEL(label)), SemanticRole::Dialog);
          }
        }
      }
      if (GtkWidget* c = slotWidget(children, Slot::Content)) {
        addClass(c, "qh-dialog-content");
        kids.push_back(c);
      }
      auto actions = slotWidgets(children, Slot::Actions);
      setBoxChildren(actions_, actions);
      if (!actions.empty()) kids.push_back(actions_);
    }
    setBoxChildren(card_, kids);
  }

 private:
  GtkWidget* card_;
  GtkWidget* actions_;
};

}  // namespace

std::unique_ptr<Handle> makeDialogHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<DialogHandle>(e, c);
}

}  // namespace engine::gtk
