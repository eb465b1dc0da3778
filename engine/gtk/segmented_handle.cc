// Segmented buttons: a row of buttons, the selected segments marked.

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

// Each segment is a button with a centred box that holds, in this order, a check, an icon and a
// label, as far as they apply. A click only reports the index to the element; the marking is set
// from the element's state in update().
class SegmentedHandle final : public Handle {
 public:
  SegmentedHandle(PrimitiveElement& e, RendererContext& c) : Handle(e, c) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    addClass(box, "linked");
    setWidget(box);
  }
  void update() override {
    const auto& p = el->props<SegmentedProps>();
    // Segments are kept by position: a rebuild changes their looks, not the
    // buttons, so the focused segment stays focused.
    while (parts_.size() < p.segments.size()) addSegment(static_cast<int>(parts_.size()));
    // Taken from the end, so the indices stored on the remaining buttons stay right: going from
    // four segments to three drops index 3.
    while (parts_.size() > p.segments.size()) {
      gtk_container_remove(GTK_CONTAINER(widget()), parts_.back().button);
      parts_.pop_back();
    }
    for (size_t i = 0; i < p.segments.size(); ++i) {
      const Segment& s = p.segments[i];
      Part& part = parts_[i];
      bool selected = el->itemSelected(static_cast<int>(i));
      setClass(part.button, "qh-selected", selected);
      // Parts come and go by membership, not visibility, which a container
      // showing all its descendants would undo.
      std::vector<GtkWidget*> shown;
      // A selected segment with a label and no icon shows check and label; once unselected, the
      // label alone.
      if (selected) shown.push_back(part.check);
      if (!s.icon.empty()) {
        setIcon(part.icon, s.icon, 18);
        shown.push_back(part.icon);
      }
      if (!s.label.empty()) {
        setLabelText(part.label, s.label);
        shown.push_back(part.label);
      }
      setBoxChildren(part.content, shown);
      gtk_widget_set_sensitive(part.button, s.enabled);
      setAccessible(part.button, s.label, SemanticRole::Button);
    }
  }

 private:
  struct Part {
    GtkWidget* button;
    GtkWidget* content;
    GtkWidget* check;
    GtkWidget* icon;
    GtkWidget* label;
  };

  void addSegment(int index) {
    Part part;
    part.button = owned(this, gtk_button_new());
    addClass(part.button, "qh-segment");
    part.content = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    // Check, icon and label leave the content box whenever they are not shown, which drops the
    // box's reference, so the handle owns them separately.
    part.check = owned(this, iconLabel("check", 18));
    part.icon = owned(this, iconLabel("", 18));
    part.label = owned(this, text_label_new_shown(""));
    gtk_widget_set_halign(part.content, GTK_ALIGN_CENTER);
    gtk_widget_show(part.content);
    gtk_container_add(GTK_CONTAINER(part.button), part.content);
    // The index travels on the button rather than as a pointer to its Part, since parts_ may move
    // its elements when it grows.
    g_object_set_data(G_OBJECT(part.button), "qh-index", GINT_TO_POINTER(index));
    connect(part.button, "clicked", QH_CB(+[](GtkButton* b, Handle* h) {
              h->el->selectIndex(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "qh-index")));
            }));
    // Expand and fill make the segments share any extra width of the row.
    gtk_box_pack_start(GTK_BOX(widget()), part.button, TRUE, TRUE, 0);
    parts_.push_back(part);
  }

  std::vector<Part> parts_;
};

}  // namespace

std::unique_ptr<Handle> makeSegmentedHandle(PrimitiveElement& e, RendererContext& c) {
  return std::make_unique<SegmentedHandle>(e, c);
}

}  // namespace engine::gtk
