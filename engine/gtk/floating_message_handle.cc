// Floating messages: a card at the bottom with its text, action and close button.

#include "engine/gtk/overlay_handles.h"

#include "engine/gtk/bottom_bar_clearance.h"
#include "engine/gtk/handle.h"
#include "engine/gtk/pointer_layer.h"
#include "engine/gtk/sheet_handle.h"
#include "engine/gtk/text_label.h"
#include "engine/ui/error_boundary.h"
#include "engine/ui/overlay.h"

namespace engine::gtk {
namespace {

// Two sources fill the card: update() brings the message's text and buttons from the props, and
// setChildren() an optional widget that takes the text's place. Both end in arrange(), which works
// out the card's children from the current state, so neither depends on the other having run
// first.
class FloatingMessageHandle final : public Handle {
 public:
  FloatingMessageHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.maxWidth = 640;
    s.margin = EdgeInsets::all(16);
    // This outer box carries the width limit and the margins that hold the card off the window's
    // edges.
    setWidget(layout_widget_new(s));
    gtk_widget_set_halign(widget(), GTK_ALIGN_CENTER);
    // Aligned to the bottom, so a larger bottom margin lifts the card.
    gtk_widget_set_valign(widget(), GTK_ALIGN_END);
    card_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    addClass(card_, "qh-message");
    text_ = text_label_new_shown("");
    gtk_label_set_xalign(GTK_LABEL(text_), 0);
    gtk_label_set_line_wrap(GTK_LABEL(text_), TRUE);
    action_ = gtk_button_new_with_label("");
    addClass(action_, "qh-button");
    addClass(action_, "qh-text");
    close_ = gtk_button_new();
    addClass(close_, "qh-button");
    addClass(close_, "qh-icon");
    gtk_container_add(GTK_CONTAINER(close_), iconLabel("close", 20));
    gtk_widget_set_tooltip_text(close_, "Close");
    setAccessible(close_, "Close", SemanticRole::Button);
    // Each is shown by itself because they are not in the card yet, and gtk_widget_show_all()
    // reaches only present children. They are held because arrange() may leave the text or a
    // button out of the card and put it back later.
    for (GtkWidget* w : {card_, text_, action_, close_}) {
      gtk_widget_show_all(w);
      hold(w);
    }
    layout_widget_set_children(widget(), {card_});
    setAccessibleRole(card_, ATK_ROLE_NOTIFICATION);
    connect(action_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              // The handler is copied out of the props first, so it stays alive even if running it
              // rebuilds or closes the message. When it is empty the click does nothing.
              if (auto fn = h->el->props<FloatingMessageProps>().onAction) runHandler(*h->el, fn);
            }));
    connect(close_, "clicked", QH_CB(+[](GtkButton*, Handle* h) {
              if (auto fn = h->el->props<FloatingMessageProps>().onClose) runHandler(*h->el, fn);
            }));
    // Shown into the window only after its first update.
    connect(widget(), "map",
            QH_CB(+[](GtkWidget*, Handle* h) { static_cast<FloatingMessageHandle*>(h)->keepClearOfBottomBar(); }));
  }
  void update() override {
    const auto& p = el->props<FloatingMessageProps>();
    keepClearOfBottomBar();
    gtk_label_set_text(GTK_LABEL(text_), p.message.text.c_str());
    // Without an action the button keeps its old label, which is not seen because arrange() leaves
    // the button out.
    if (p.message.action) gtk_button_set_label(GTK_BUTTON(action_), p.message.action->label.c_str());
    setAccessible(card_, p.message.text, SemanticRole::Alert);
    arrange();
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    // The Child slot wins over Content; with neither, content_ is null and arrange() falls back to
    // text_.
    content_ = slotWidget(children, Slot::Child);
    if (!content_) content_ = slotWidget(children, Slot::Content);
    arrange();
  }

 private:
  // Above the bottom bar of the page on screen (its bulk actions, its
  // navigation), as when the message was shown.
  void keepClearOfBottomBar() {
    const int clearance = scaffoldBottomBarClearance(widget());
    // An unchanged clearance needs no new layout. The initial 0 matches the constructor's margin
    // of 16 on each side.
    if (clearance == clearance_) return;
    clearance_ = clearance;
    // The new spec replaces the constructor's, so its kind and width limit are repeated here;
    // change them in both places.
    LayoutSpec s;
    s.kind = LayoutKind::Box;
    s.maxWidth = 640;
    // The clearance is added to the usual gap: a bar of 56 gives a bottom margin of 72.
    s.margin = EdgeInsets::ltrb(16, 16, 16, 16 + clearance);
    layout_widget_set_spec(widget(), s);
  }

  void arrange() {
    const auto& p = el->props<FloatingMessageProps>();
    std::vector<GtkWidget*> kids{content_ ? content_ : text_};
    if (p.message.action) kids.push_back(action_);
    if (p.message.showClose) kids.push_back(close_);
    setBoxChildren(card_, kids);
    // The first child takes the spare width, which pushes the buttons to the far end. Packing
    // belongs to a child already in the box, so this follows setBoxChildren().
    gtk_box_set_child_packing(GTK_BOX(card_), kids[0], TRUE, TRUE, 0, GTK_PACK_START);
  }
  GtkWidget* card_;
  GtkWidget* text_;
  GtkWidget* action_;
  GtkWidget* close_;
  GtkWidget* content_ = nullptr;
  int clearance_ = 0;
};

}  // namespace

std::unique_ptr<Handle> makeFloatingMessageHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<FloatingMessageHandle>(e, c);
}

}  // namespace engine::gtk
