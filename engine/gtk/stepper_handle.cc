// Steppers: numbered step headers with the current step's content and its
// continue and cancel buttons.

#include "engine/gtk/control_handles.h"

#include <cmath>

#include "engine/async/clock.h"
#include "engine/gtk/control_widgets.h"
#include "engine/gtk/field_frame.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/text_label.h"
#include "engine/gtk/theme_css.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/focus_node.h"
#include "engine/ui/primitives/chrome.h"
#include "engine/ui/primitives/controls.h"
#include "engine/ui/text_editing_controller.h"

namespace engine::gtk {
namespace {

// The column is put together again in show from two sources: the props, which give the heads and
// button labels, and contents_, which setChildren stores. Both update and setChildren end in show,
// so it works with whichever has arrived and skips content that is not there.
class StepperHandle final : public Handle {
 public:
  StepperHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec col;
    col.kind = LayoutKind::Column;
    col.crossAxis = CrossAxisAlignment::Stretch;
    col.spacing = 8;
    setWidget(layout_widget_new(col));
    // The action row is made once and moves between steps, so it exists apart from its place in
    // the column; when no step is shown it is in no parent at all.
    actions_ = owned(this, gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8));
    go_ = gtk_button_new_with_label("");
    addClass(go_, "qh-button");
    addClass(go_, "qh-filled");
    connect(go_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              // The handler is looked up at the click, not when connecting, so a click runs the
              // one in the current props. The local copy stays valid while it runs, even if the
              // handler leads to new props.
              if (auto fn = h->el->props<StepperProps>().onContinue) runHandler(*h->el, fn);
            }));
    back_ = gtk_button_new_with_label("");
    addClass(back_, "qh-button");
    addClass(back_, "qh-text");
    connect(back_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              if (auto fn = h->el->props<StepperProps>().onCancel) runHandler(*h->el, fn);
            }));
    gtk_container_add(GTK_CONTAINER(actions_), go_);
    gtk_container_add(GTK_CONTAINER(actions_), back_);
    gtk_widget_show_all(actions_);
  }
  void update() override { show(); }
  void setChildren(const std::vector<RenderChild>& children) override {
    contents_ = slotWidgets(children, Slot::Children);
    show();
  }

 private:
  // The widgets of one step's header that show changes later; the row between the button and its
  // parts needs no pointer.
  struct Head {
    GtkWidget* button;
    GtkWidget* mark;
    GtkWidget* texts;
    GtkWidget* title;
    GtkWidget* subtitle;
  };

  Head makeHead(int index) {
    Head h;
    h.button = owned(this, gtk_button_new());
    addClass(h.button, "qh-menu-item");
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    h.mark = iconLabel("", 24);
    gtk_container_add(GTK_CONTAINER(row), h.mark);
    h.texts = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* texts = h.texts;
    h.title = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(h.title), 0);
    gtk_container_add(GTK_CONTAINER(texts), h.title);
    // The subtitle leaves the text box whenever it is empty and may return later, so it is owned
    // on its own rather than only by its parent.
    h.subtitle = owned(this, text_label_new_shown(""));
    gtk_label_set_xalign(GTK_LABEL(h.subtitle), 0);
    addClass(h.subtitle, "qh-field-helper");
    gtk_container_add(GTK_CONTAINER(row), texts);
    gtk_container_add(GTK_CONTAINER(h.button), row);
    gtk_widget_show_all(h.button);
    // The index can be fixed here because heads are added and dropped only at the end of heads_,
    // so a head keeps its position for as long as it is in use.
    g_object_set_data(G_OBJECT(h.button), "qh-index", GINT_TO_POINTER(index));
    connect(h.button, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
              h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
            }));
    return h;
  }

  // Step heads and the action buttons are kept and updated, so moving to the
  // next step does not take the focus off the button that did it.
  void show() {
    const auto& p = el->props<StepperProps>();
    while (heads_.size() < p.steps.size()) heads_.push_back(makeHead(static_cast<int>(heads_.size())));
    // Going from five steps to three drops the last two heads; the first three keep their widgets
    // and are filled in again below.
    heads_.resize(p.steps.size());
    std::vector<GtkWidget*> parts;
    int shown = el->shownChild();
    for (size_t i = 0; i < p.steps.size(); ++i) {
      const StepItem& s = p.steps[i];
      Head& h = heads_[i];
      const char* mark = s.state == StepState::Complete  ? "check_circle"
                         : s.state == StepState::Error   ? "error"
                         : s.state == StepState::Editing ? "edit"
                                                         : "radio_button_unchecked";
      setIcon(h.mark, mark, 24);
      // Steps count from zero in the code and from one on screen, so the first reads "1." before
      // its title.
      setLabelText(h.title, std::to_string(i + 1) + ". " + s.title);
      setLabelText(h.subtitle, s.subtitle);
      if (s.subtitle.empty()) {
        setBoxChildren(h.texts, {h.title});
      } else {
        setBoxChildren(h.texts, {h.title, h.subtitle});
      }
      gtk_widget_set_sensitive(h.button, s.state != StepState::Disabled);
      parts.push_back(h.button);
      // The content and buttons go right under the shown step's head. With three steps and the
      // second shown, the column holds head 1, head 2, its content, the actions, head 3.
      if (static_cast<int>(i) == shown) {
        // There may be fewer contents than steps; the shown step then has just its buttons.
        if (i < contents_.size()) parts.push_back(contents_[i]);
        parts.push_back(actions_);
      }
    }
    setButtonLabel(go_, p.continueLabel);
    // A button without a handler stays in view but is greyed out.
    gtk_widget_set_sensitive(go_, static_cast<bool>(p.onContinue));
    setButtonLabel(back_, p.cancelLabel);
    gtk_widget_set_sensitive(back_, static_cast<bool>(p.onCancel));
    layout_widget_set_children(widget(), parts);
  }

  std::vector<GtkWidget*> contents_;
  std::vector<Head> heads_;
  GtkWidget* actions_;
  GtkWidget* go_;
  GtkWidget* back_;
};

}  // namespace

std::unique_ptr<Handle> makeStepperHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<StepperHandle>(e, c);
}

}  // namespace engine::gtk
