// Badges: a small label in the corner over their child.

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

// Layers a corner widget holding the label over the child. The properties and the child arrive
// separately, so update() and setChildren() each call place().
class BadgeHandle final : public Handle {
 public:
  BadgeHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    LayoutSpec s;
    s.kind = LayoutKind::Stack;
    setWidget(layout_widget_new(s));
    label_ = text_label_new_shown("");
    addClass(label_, "qh-badge");
    LayoutSpec pos;
    pos.positioned = PositionedProps{.top = 0.0, .right = 0.0};
    corner_ = layout_widget_new(pos);
    layout_widget_set_children(corner_, {label_});
    gtk_widget_show(corner_);
    hold(corner_);
  }
  void update() override {
    const auto& p = el->props<BadgeProps>();
    gtk_label_set_text(GTK_LABEL(label_), p.label.c_str());
    // An empty label asks for at least 8 by 8, a bare dot; with text the minimum is 16 by 16, and
    // longer text can widen it.
    gtk_widget_set_size_request(label_, p.label.empty() ? 8 : 16, p.label.empty() ? 8 : 16);
    place();
  }
  void setChildren(const std::vector<RenderChild>& children) override {
    child_ = slotWidget(children, Slot::Child);
    place();
  }

 private:
  // The corner goes after the child so that the stack draws it on top. With visible false only the
  // child remains; until a child arrives, child_ is null and is skipped.
  void place() {
    std::vector<GtkWidget*> kids;
    if (child_) kids.push_back(child_);
    if (el->props<BadgeProps>().visible) kids.push_back(corner_);
    layout_widget_set_children(widget(), kids);
  }
  GtkWidget* label_;
  GtkWidget* corner_;
  GtkWidget* child_ = nullptr;
};

}  // namespace

std::unique_ptr<Handle> makeBadgeHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<BadgeHandle>(e, c);
}

}  // namespace engine::gtk
